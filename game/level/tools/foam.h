#pragma once
#include <memory>
#include <vector>

#include "game/level/tools/tool.h"

namespace cw {

// One foam item on the car and what the tools are doing with it.
struct FoamItem {
    eng::Ref<eng::Image> image;
    int index = 0;              // 1 and up, in the order laid; names the item's breathing ("object<index>")
    bool isColored = false;     // the wand coloured it and it floats away
    bool isMoving = false;      // the dryer's air blows it off
    bool isblendedout = false;  // the glow tool fades it
};

// Tool 1, the foam: lays foam items on effect layer 1, at most 270, reusing the oldest in turn.
class Foam : public Tool {
public:
    static constexpr size_t kMaxFoam = 270;
    static constexpr float kFoamSize = 64;

    using Tool::Tool;
    void build(eng::Group& group) override;
    Release step(eng::Group& tool) override;

    // The item laid as number `index`, if the level still has it.
    FoamItem* item(int index);

    std::vector<FoamItem> foamitems;
    int foamReuseIndex = 1;  // next item to reuse once all 270 exist; 271 means "idle step, then 1"
    bool action1soundcheck = false;

private:
    void foamPulse(const std::shared_ptr<eng::Image>& image, int index, bool shrink);
};

}  // namespace cw
