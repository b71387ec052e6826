#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/level/level.h"
#include "game/shell/game.h"

namespace cw {

// The play scene "levels.level1": every car is washed here; `objectnumber` says which.
class Level1Scene : public GameScene {
public:
    explicit Level1Scene(Game& game);
    ~Level1Scene() override;

    void show(eng::ScenePhase phase) override;
    void hide(eng::ScenePhase phase) override;
    void destroy() override;
    // The host takes the new shape values and the level follows them.
    void relayout() override;
    nlohmann::json dumpLevel() override;
    bool creditStars(int n) override;
    // "1" to "9" and "0" pick the ten washing tools, as a tap on their buttons would.
    bool keyShortcut(const std::string& key) override;

    Level* level() { return level_.get(); }

private:
    std::unique_ptr<eng::Particles> particles_;
    std::unique_ptr<LevelHost> host_;
    std::unique_ptr<Level> level_;
};

// The "level" object of the dump, read from the live level.
nlohmann::json levelDump(const Level& level, bool SpecialActionActive);

void registerLevelScene(Game& game);

}  // namespace cw
