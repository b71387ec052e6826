#pragma once
#include <array>

#include "game/level/tools/tool.h"

namespace cw {

// One tire under the brush: a scrub takes a hundredth of its dirt 30 ms after it began, and no second one
// starts meanwhile (cc1, cc2); its spray starts once per contact.
struct TireScrub {
    bool pending = false;
    bool sprayStarted = false;
};

// The five windows of tire dirt that light meter 3: each gives its star once; with both tires nearly
// clean (window 6) every step gives one until the meter is full.
struct TireWindows {
    static constexpr int kClean = 6;
    // The first window that holds for the two tires' dirt (1 to 6), 0 for none.
    static int find(float dirt1, float dirt2);
    // Window w may give its star now; a window's star is given once, the clean window's every time.
    bool take(int w);
    std::array<bool, 5> given{};
};

// Tool 3, the tire brush: scrubs the tire under it, sprays while it scrubs, and lights meter 3 at five
// dirt windows.
class TireBrush : public Tool {
public:
    using Tool::Tool;
    void build(eng::Group& group) override;
    void release() override;
    Release step(eng::Group& tool) override;

    TireScrub cc1, cc2;  // left, right
    TireWindows tireWindows;
};

}  // namespace cw
