/*
 * Carries one scene change through, first translating a numbered play-scene name. In the Will
 * phase "levels.level7" turns into objectnumber 7 and the scene "levels.level1"; the other phase
 * removes the hidden scene and starts a timer, which reads nextscene only when it fires.
 */
#include "game/shell/relay_scene.h"

namespace cw {

std::optional<int> levelRequest(const std::string& name) {
    static const std::string prefix = "levels.level";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string digits = name.substr(prefix.size());
    // The size test above ensures a first character here; "07" and "100" are both refused.
    if (digits.size() > 2 || digits[0] == '0') return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 20) return std::nullopt;
    return n;
}

void RelayScene::show(eng::ScenePhase phase) {
    if (phase == eng::ScenePhase::Will) {
        if (auto n = levelRequest(game.state.nextscene)) {
            game.objectnumber = *n;
            game.state.nextscene = "levels.level1";
        }
        return;
    }
    // The scene just left goes now, before the next one is built.
    game.engine.scenes->removeHidden();
    scope.after(1, [this] { game.engine.scenes->gotoScene(game.state.nextscene, 200); });
}

void RelayScene::hide(eng::ScenePhase phase) {
    if (phase != eng::ScenePhase::Will) return;
    game.cancelAllTimers();
    game.engine.transitions.cancelAll();
    game.cancelAllTransitions();
}

}  // namespace cw
