#pragma once

namespace cw {

class Game;

// Registers every scene of the game by name: "loadnextscene", "TW_logo", "mainmenu", "levels.level1".
// Each subsystem declares its own `void registerXScene(Game&)` in its folder and adds one line to
// registerScenes in scenes.cpp once it exists.
void registerScenes(Game& game);
void registerShellScenes(Game& game);

}  // namespace cw
