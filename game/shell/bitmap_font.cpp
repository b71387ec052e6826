/*
 * Draws a short text, such as the star total, as a row of sprites cut from one sheet.
 * createBitMapFont comes first: it loads the sheet and makes the group, and without them
 * ManiacPrint returns at once.
 */
#include "game/shell/bitmap_font.h"

namespace cw {

int FontTasks::frameOf(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c == '0') return 10;
    if (c == ' ') return 11;
    if (c >= 'A' && c <= 'C') return 21 + (c - 'A');
    return 0;
}

void FontTasks::createBitMapFont() {
    // 640 by 960 pixels, 20 frames to a row; half a unit per pixel gives 16 by 24 units a frame.
    font_1 = eng::ImageSheet::grid("BitmapFont/font_1.png", 32, 48, 640, 400, 0.5f);
    textgroup = std::make_shared<eng::Group>();
    textgroup->name = "textgroup";
    textgroup->anchorChildren = true;
    textgroup->anchorX = 1;
    textgroup->anchorY = 0.5f;
}

void FontTasks::ManiacPrint(const std::string& text, float x, float y) {
    auto group = textgroup;
    if (!group || group->isRemoved() || !font_1) return;
    // Last to first, so the indexes still to be visited stay valid while children go.
    for (size_t i = group->numChildren(); i > 0; --i) group->remove(group->child(i - 1));

    const size_t n = text.size();
    group->x = x;
    group->y = y;
    for (size_t i = 1; i < n; ++i) {
        int frame = frameOf(text[i - 1]);
        // An unknown character takes the blank's frame 11 and so keeps its place in the row.
        if (frame == 0) frame = frameOf(' ');
        eng::SpriteSequence seq{.name = "digit", .start = frame, .count = 1};
        auto digit = std::make_shared<eng::Sprite>(font_1, std::vector<eng::SpriteSequence>{seq});
        // For "42 " n is 3, so the digits stand at 56 and 70, one pitch apart.
        digit->x = kPitch * static_cast<float>(n) + kPitch * static_cast<float>(i);
        digit->y = 0;
        group->insert(digit);
        group->toFront();
    }
}

}  // namespace cw
