#pragma once
#include <vector>

#include "game/level/tools/tool.h"
#include "game/shell/emitters.h"

namespace cw {

// Tool 10, the glow tool: lays glows that shine on for 18.5 s, at most 220 and then reused in turn, and lights
// meter 10 for every stretch of more than one whole second. Foam it touches fades away.
class GlowTool : public Tool {
public:
    static constexpr size_t kMaxGlows = 220;

    using Tool::Tool;
    void build(eng::Group& group) override;
    void press() override;
    void release() override;
    Release step(eng::Group& tool) override;
    void onFoam(FoamItem& item, eng::Image& foam) override;

    std::vector<eng::Ref<eng::Emitter>> glowemitters;
    bool is10active = false;
    int glowcounter = 1;
    WholeSeconds tool10time;  // tool10check, tool10time
};

}  // namespace cw
