#pragma once
#include <array>

#include "game/level/tools/drip.h"
#include "game/level/tools/dryer.h"
#include "game/level/tools/foam.h"
#include "game/level/tools/glass.h"
#include "game/level/tools/glow.h"
#include "game/level/tools/magic_wand.h"
#include "game/level/tools/roller_brush.h"
#include "game/level/tools/shower.h"
#include "game/level/tools/tire_brush.h"
#include "game/level/tools/water_jet.h"

namespace cw {

// The ten washing tools, by their button numbers 1 to 10, and what they share: the effect lock, the foam
// pass and the drying of the water layers.
class Toolbox {
public:
    static constexpr int kTools = 10;

    explicit Toolbox(Level& level);
    Toolbox(const Toolbox&) = delete;
    Toolbox& operator=(const Toolbox&) = delete;

    // Tool n (1 to 10); null for any other number.
    Tool* tool(int n) const;
    // The number of the tool this group belongs to, 0 for none.
    int numberOf(const eng::Group& group) const;

    // Makes the ten tool groups in order, each filled by its tool, then the glass's view.
    void build(eng::Group& sceneView);
    // Gives the tools their big pictures, once the layers they bring up are made; only the one in hand keeps
    // them hidden.
    void setPictures();
    // A finger down (switchtool "on") and up (switchtool "off") with tool n.
    void press(int n);
    void release(int n);
    // The effect step of the tool in this group (showeffect): runs unless an effect still holds the lock.
    void showeffect(eng::Group& toolGroup);
    // The tool whose effect ran last leaves off when another one's begins.
    void stoppToolsWhenNotActive(int index);
    // The per-frame pass (runtimelistener).
    void runtimelistener(double nowMs);
    // The brush and the dryer take the drops and the shimmer off a fifth at a time, one fade per layer.
    void dryWater();
    // The foam pass: the falling water, then the tool in hand, over every visible foam item.
    void foamPass();
    void teardown();

    Foam foam;
    Shower shower;
    TireBrush tirebrush;
    RollerBrush brush;
    Glass glass;
    WaterJet jet;
    Drip drip;
    MagicWand wand;
    Dryer dryer;
    GlowTool glow;

    bool collisioncheck = false;  // a tool washes foam: the foam pass runs
    bool effectbusy = false;      // an effect step holds the lock
    int lasteffecttool = 1;
    bool watercheck = false, watercheck2 = false, watercheck3 = false;  // drops, shimmer 1 and 2 fading

private:
    void fadeWater(eng::DisplayObject* layer, bool& running);

    Level& L;
    const std::array<Tool*, kTools> byNumber_;
    // The per-frame pass's order: the glass's view first, the drops last.
    const std::array<Tool*, kTools> frameOrder_;
    // The foam pass runs at most once per 10 ms.
    double frameGuardUntilMs_ = -1;
};

}  // namespace cw
