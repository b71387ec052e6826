#include "game/shell/scenes.h"

#include "game/menu/menu_scene.h"
#include "game/shell/game.h"
#include "game/shell/relay_scene.h"
#include "game/shell/splash_scene.h"
#include "game/level/level1_scene.h"

namespace cw {

void registerShellScenes(Game& game) {
    auto& scenes = *game.engine.scenes;
    scenes.registerScene("loadnextscene", [&game] { return std::make_unique<RelayScene>(game); });
    scenes.registerScene("TW_logo", [&game] { return std::make_unique<SplashScene>(game); });
}

// One line per subsystem: the menu ("mainmenu") and the play scene ("levels.level1") add theirs here.
void registerScenes(Game& game) {
    registerShellScenes(game);
    registerMenuScene(game);
    registerLevelScene(game);
}

}  // namespace cw
