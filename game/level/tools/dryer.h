#pragma once
#include "game/level/tools/tool.h"

namespace cw {

// Tool 9, the dryer: dries the rinse water, and after every stretch of more than two whole seconds the drops
// and the shimmer with a star of meter 9. Its air blows foam, and the confetti on the car, off to the left.
class Dryer : public Tool {
public:
    using Tool::Tool;
    void build(eng::Group& group) override;
    void press() override;
    void release() override;
    Release step(eng::Group&) override;
    void onFoam(FoamItem& item, eng::Image& foam) override;
    void frame() override;

    WholeSeconds tool9time;  // tool9check, tool9time
};

}  // namespace cw
