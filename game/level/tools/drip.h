#pragma once
#include "game/level/tools/tool.h"

namespace cw {

// Tool 7, the drip: drops run down the car and the drop water layer fills, at most 0.01 per 100 ms; meter 7
// lights as it passes 0.2, 0.3, 0.5 and 0.7, and once more with every step after it is full. With meters
// 1, 2 and 4 full, dripping also fades the last of the two dirt layers.
class Drip : public Tool {
public:
    using Tool::Tool;
    void build(eng::Group& group) override;
    // The drops live in the car's dirt group, so they show on the car only; made after the tools.
    void buildDrops();
    void press() override;
    void release() override;
    Release step(eng::Group&) override;
    void frame() override;

    bool alphacheck = false;
    bool dirtcheck1 = false, dirtcheck2 = false;
};

}  // namespace cw
