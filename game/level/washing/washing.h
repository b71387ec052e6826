#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "game/shell/emitters.h"

namespace cw {

class Level;

// Where the tools of the next batch (drip, wand, dryer, glow, jet, magnifier) plug into the effect step
// and the per-frame pass. An empty hook does nothing.
struct WashHooks {
    // Effect-step branches of tools 7 to 10 (index = tool number). They run with `effectbusy` set; the
    // step releases it as each tool's rule says.
    std::array<std::function<void(eng::Group& tool)>, 11> step;
    // Foam-pass rules of tools 6, 8, 9 and 10 (index = tool number), each asked only while its tool is
    // the selected one. Answer true when the rule matched the item (later rules are then skipped).
    std::array<std::function<bool(eng::Image& foam)>, 11> foamRule;
    // Per-frame pass steps after the foam: the magnifier's view and bugs; the balloon splashes and the
    // dirt splats while the jet runs; confetti under the dryer; the drip's emitter following its tool.
    std::function<void()> magnifier, balloonSplashes, dirtSplats, dryerConfetti, dripFollow;
    // Last in the per-frame pass: the spray sound of stubborn dirt (splats and balloon splashes).
    std::function<void()> stubbornDirtSound;
};

// The run-time state of the washing effects and tools 1 to 4: foam items, the rinse, the tire brush,
// the roller brush and its bubbles. One per Level, reset with it.
class Washing : public std::enable_shared_from_this<Washing> {
public:
    static constexpr size_t kMaxFoam = 270;
    static constexpr float kFoamSize = 64;
    static constexpr float kBubbleSize = 128;

    explicit Washing(Level& level) : L(level) { installLateTools(); }
    Level& L;
    WashHooks hooks;

    // Foam.
    int foamReuseIndex = 1;  // next item to reuse once all 270 exist; 271 means "idle step, then 1"
    bool action1soundcheck = false;
    // Tire brush.
    bool cc1 = false, cc2 = false;
    std::array<bool, 5> tireWindows{};  // the star of tire windows 1 to 5 has been given
    // Roller brush.
    int64_t brushPeriodStart = 0;  // whole seconds
    bool dirtFade1 = false, dirtFade2 = false;
    bool watercheck = false, watercheck2 = false, watercheck3 = false;
    int bubbleCalls = 0;
    bool bubbleGuard = false;
    int washbubblesmax = 20;
    std::vector<eng::Ref<eng::Emitter>> bubbleSplashes;  // one per wash bubble, same order
    // The foam pass runs at most once per 10 ms.
    double frameGuardUntilMs = -1;
    // Jet, drip, wand, dryer and glow tool.
    std::array<bool, 5> stopval{};  // the meter-6 star of splat 1 to 5 has been given
    bool soundcheckvar = false;
    bool alphacheck = false;
    bool dirtcheck1 = false, dirtcheck2 = false;
    bool tool8check = false, tool9check = false, tool10check = false;
    int64_t tool8time = 0, tool9time = 0, tool10time = 0;  // whole seconds
    bool is10active = false;
    int glowcounter = 1;
    static constexpr size_t kMaxGlows = 220;

    // The effect step once `effectbusy` has been taken: runs the tool's branch and releases the flag.
    void step(eng::Group& tool);
    // The per-frame pass, every frame.
    void framePass(double nowMs);
    void foamPass();

    void foamStep(eng::Group& tool);
    void rinseStep();
    // The rinse layer comes down one fifth of its height and shows fully.
    void movein();
    void tireStep(eng::Group& tool);
    void brushStep(eng::Group& tool);
    void showBubbles(eng::Group& brush);
    void popBubble(eng::DisplayObject& bubble);

    // Tools 6 to 10 (jet.cpp, drip.cpp, wand.cpp, dryer.cpp, glow.cpp) fill their hooks.
    void installLateTools();
    void jetSplats();
    void jetSound();
    void dripStep();
    void dripFollow();
    void wandStep();
    void dryerStep();
    void glowStep(eng::Group& tool);
    bool jetFoam(eng::Image& foam);
    bool wandFoam(eng::Image& foam);
    bool dryerFoam(eng::Image& foam);
    bool glowFoam(eng::Image& foam);

    eng::Sprite* brush() const;
    // The brush sprite plays its "on" sequence.
    bool brushSpinning() const;

private:
    void foamPulse(const std::shared_ptr<eng::Image>& item, bool shrink);
    void bubbleSway(const std::shared_ptr<eng::Group>& bubble, bool right, float scale);
    void bubbleLaunch(const std::shared_ptr<eng::Group>& bubble, float scale);
    void fadeWater(eng::DisplayObject* layer, bool Washing::*running);
    // A callback that does nothing once this washing state is gone.
    std::function<void()> live(std::function<void(Washing&)> fn);
};

// Writes a tool circle's overlap-test position (xPos, yPos): its screen position, shifted right by dx.
void setTestPosition(eng::DisplayObject& circle, float dx = 0);

// Lowers an opacity, never below 0 (tiny remainders of repeated steps count as 0).
float lowered(float alpha, float by);

}  // namespace cw
