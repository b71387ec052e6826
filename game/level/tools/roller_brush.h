#pragma once
#include <memory>
#include <vector>

#include "engine/display/sprite.h"
#include "game/level/tools/tool.h"
#include "game/shell/emitters.h"

namespace cw {

// A wash bubble the brush blew, and the splash it bursts into when a finger pops it.
struct WashBubble {
    eng::Ref<eng::Group> group;
    eng::Ref<eng::Emitter> splash;
};

// Tool 4, the roller brush: spins while it is on the car, wipes dirt, algae and water, blows wash
// bubbles, and lights meter 4 for every stretch of more than three whole seconds of brushing.
class RollerBrush : public Tool {
public:
    static constexpr float kBubbleSize = 128;

    using Tool::Tool;
    void build(eng::Group& group) override;
    void press() override;
    void release() override;
    Release step(eng::Group& tool) override;
    void settle() override;
    void onFoam(FoamItem& item, eng::Image& foam) override;

    eng::Sprite* brush() const;
    // The brush sprite plays its "on" sequence.
    bool brushSpinning() const;
    void showBubbles(eng::Group& brush);
    void popBubble(eng::DisplayObject& bubble);

    WholeSeconds brushPeriod;
    bool dirtFade1 = false, dirtFade2 = false;
    int bubbleCalls = 0;
    bool bubbleGuard = false;
    int washbubblesmax = 20;
    // In the order blown; bubble i (from 1) sways under the tag "washobject<i>".
    std::vector<WashBubble> washbubbles;

private:
    void bubbleSway(const std::shared_ptr<eng::Group>& bubble, size_t index, bool right, float scale);
    void bubbleLaunch(const std::shared_ptr<eng::Group>& bubble, float scale);
};

}  // namespace cw
