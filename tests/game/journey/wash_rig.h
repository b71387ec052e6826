#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/shell_rig.h"
#include "engine/media/media.h"
#include "game/level/level1_scene.h"
#include "game/shell/loading_screen.h"

namespace cw::test {

// The whole game with the real assets and the trace, taken from start-up into the play scene of one car
// and on until the drive-in is over and input is open.
struct WashRig {
    eng::Media media{eng::AssetPaths({CARWASH_ASSET_DIR})};  // images and the dragon's skeleton
    ShellRig rig;
    Level* level = nullptr;

    // settleMs: how long after asking for the car the rig hands over (the default: input is open).
    explicit WashRig(int car = 1, int pixelW = 960, int pixelH = 640, double settleMs = 7000) : rig(pixelW, pixelH) {
        media.setContentScale(rig.engine.screen.scale());
        rig.engine.stage.setImageSource(&media);
        registerScenes(*rig.game);
        rig.game->start();
        rig.runFor(9000);
        rig.game->blendinLoadingScreen("levels.level" + std::to_string(car));
        rig.runFor(settleMs);
        if (auto* scene = dynamic_cast<Level1Scene*>(rig.engine.scenes->current())) level = scene->level();
    }
    double now() const { return rig.engine.clock.nowMs(); }
    void runFor(double ms) { rig.runFor(ms); }
    void touch(eng::TouchPhase phase, float x, float y) {
        rig.engine.queueTouch(1, phase, x, y);
        rig.engine.step();
    }
    void tap(eng::Vec2 p) {
        touch(eng::TouchPhase::Began, p.x, p.y);
        touch(eng::TouchPhase::Ended, p.x, p.y);
    }
    // The trace's events of one kind on one channel, from `since` on.
    std::vector<nlohmann::json> on(const std::string& event, int channel, double since = 0) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : rig.events(event))
            if (e["channel"] == channel && e["t"].get<double>() >= since) out.push_back(e);
        return out;
    }
};

}  // namespace cw::test
