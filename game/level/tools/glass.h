#pragma once
#include "game/level/tools/tool.h"

namespace cw {

// Tool 5, the magnifying glass: its view (the snapshot and the bugs) is the level's Magnifier; the tool
// takes the snapshot when it is picked, hides while it lies over the bar, and moves the view each frame.
class Glass : public Tool {
public:
    using Tool::Tool;
    void build(eng::Group& group) override;
    // The lens and the bugs, made once all ten tool groups stand.
    void buildView(eng::Group& group);
    void select(bool again) override;
    void press() override;
    void release() override;
    Release step(eng::Group&) override { return Release::after(10); }
    void frame() override;
};

}  // namespace cw
