#include "game/shell/scenes.h"

#include "game/menu/menu_scene.h"
#include "game/shell/game.h"
#include "game/level/level1_scene.h"

namespace cw {

// One line per subsystem: the menu ("mainmenu") and the play scene ("levels.level1") add theirs here.
void registerScenes(Game& game) {
    registerShellScenes(game);
    registerMenuScene(game);
    registerLevelScene(game);
}

}  // namespace cw
