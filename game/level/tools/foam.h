#pragma once
#include <memory>

#include "game/level/tools/tool.h"

namespace cw {

// Tool 1, the foam: lays foam items on effect layer 1, at most 270, reusing the oldest in turn.
class Foam : public Tool {
public:
    static constexpr size_t kMaxFoam = 270;
    static constexpr float kFoamSize = 64;

    using Tool::Tool;
    void build(eng::Group& group) override;
    Release step(eng::Group& tool) override;

    int foamReuseIndex = 1;  // next item to reuse once all 270 exist; 271 means "idle step, then 1"
    bool action1soundcheck = false;

private:
    void foamPulse(const std::shared_ptr<eng::Image>& item, bool shrink);
};

}  // namespace cw
