#pragma once
#include "game/level/tools/tool.h"

namespace cw {

// Tool 8, the magic wand: a star for every stretch of more than three whole seconds of waving, with a
// shimmer over the car, and foam it touches takes a colour and floats away.
class MagicWand : public Tool {
public:
    using Tool::Tool;
    void build(eng::Group& group) override;
    void press() override;
    void release() override;
    Release step(eng::Group&) override;
    void onFoam(FoamItem& item, eng::Image& foam) override;

    WholeSeconds tool8time;  // tool8check, tool8time
};

}  // namespace cw
