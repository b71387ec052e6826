/*
 * Builds a JSON snapshot of the running game for inspection: shared state, dialogs, star file,
 * curtain and the current scene's own report. Parts that do not exist at the moment appear as
 * null, so the top-level keys are the same in every dump.
 */
#include "game/shell/game.h"
#include "game/shell/loading_screen.h"
#include "game/shell/star_file.h"

namespace cw {

nlohmann::json Game::dump() {
    using nlohmann::json;
    json out = json::object();
    const std::string& current = engine.scenes->currentName();
    out["scene"] = current.empty() ? json(nullptr) : json(current);
    out["state"] = {{"musicon", state.musicon},
                    {"buttonsactive", state.buttonsactive},
                    {"nextscene", state.nextscene},
                    {"starcounter", state.starcounter},
                    {"returnTo", state.returnTo}};
    // functiontocall is worked out here, not stored: it is true while a popup is on the stack and
    // false when there are just alerts.
    out["globals"] = {{"objectnumber", objectnumber},
                      {"lastlevel", lastlevel},
                      {"buttonsactive", buttonsactive},
                      {"SpecialActionActive", SpecialActionActive},
                      {"sessioncounter", sessioncounter},
                      {"werbecounter", werbecounter},
                      {"functiontocall", dialogs.has(DialogStack::Kind::Popup)}};
    // The dialogs over the scene, bottom to top; the last one owns the back key.
    out["dialogs"] = dialogs.names();
    // The raw text on disk, not the total in memory: after a failed write it can differ from
    // state.starcounter.
    std::optional<std::string> star = services.documents ? services.documents->read(kStarFileName) : std::nullopt;
    out["starfile"] = star ? json(*star) : json(nullptr);
    if (ls) {
        auto o = ls->currentOffsets();
        out["curtain"] = {{"closing", ls->closing()},
                          {"opening", ls->opening()},
                          {"shield", ls->shieldVisible()},
                          {"offsets", {o.x1, o.x2, o.x3, o.x4}}};
    } else {
        out["curtain"] = nullptr;
    }
    // The cast gives null both when there is no current scene and when it is not a GameScene.
    auto* scene = dynamic_cast<GameScene*>(engine.scenes->current());
    out["level"] = scene ? scene->dumpLevel() : json(nullptr);
    out["menu"] = scene ? scene->dumpMenu() : json(nullptr);
    return out;
}

}  // namespace cw
