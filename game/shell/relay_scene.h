#pragma once
#include <optional>
#include <string>

#include "game/shell/game.h"

namespace cw {

// A request "levels.level" + N (N from 1 to 20) names car N's play scene; nullopt for anything else.
std::optional<int> levelRequest(const std::string& name);

// The relay every scene change passes through: it lets the scene left be destroyed before the next one
// is built, and maps a car's play-scene request to objectnumber and the one play scene. Draws nothing.
class RelayScene : public GameScene {
public:
    explicit RelayScene(Game& g) : GameScene(g, "loadnextscene") {}
    void show(eng::ScenePhase phase) override;
    void hide(eng::ScenePhase phase) override;
};

}  // namespace cw
