/*
 * Registers factories for the relay and splash scenes; they capture game by reference, so it must
 * outlive them.
 */
#include "game/shell/relay_scene.h"
#include "game/shell/scenes.h"
#include "game/shell/splash_scene.h"

namespace cw {

void registerShellScenes(Game& game) {
    auto& scenes = *game.engine.scenes;
    scenes.registerScene("loadnextscene", [&game] { return std::make_unique<RelayScene>(game); });
    scenes.registerScene("TW_logo", [&game] { return std::make_unique<SplashScene>(game); });
}

}  // namespace cw
