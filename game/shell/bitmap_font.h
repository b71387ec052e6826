#pragma once
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/sprite.h"

namespace cw {

// The painted digits of the star total: one sheet of 32 by 48 pixel frames shown at 16 by 24 units, and
// the group the current number stands in, anchored at its right end and vertical middle.
class FontTasks {
public:
    static constexpr float kPitch = 14;  // 16 units wide at 0.9, rounded: neighbours overlap by 2

    // Frame of a character in the sheet; 0 for a character the sheet does not hold.
    static int frameOf(char c);

    // Loads the sheet and makes a new, empty textgroup (the caller inserts it into its view).
    void createBitMapFont();
    // Shows text with its right end at x and its middle at y. Callers pass "%d " and the last character
    // is never drawn.
    void ManiacPrint(const std::string& text, float x, float y);

    std::shared_ptr<eng::ImageSheet> font_1;  // TW_sheets.font_1
    // groups.textgroup: the caller inserts it into its view; a removed group prints nothing.
    std::shared_ptr<eng::Group> textgroup;
};

}  // namespace cw
