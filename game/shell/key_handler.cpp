// The hardware keys: the volume keys step the volume, the back key belongs to the top dialog if one
// is open and otherwise returns to the scene the screen names (or is left to the platform). Short cuts
// of the keyboard go to the scene; every key left over steers the pointer.
#include <cmath>

#include "engine/audio/audio.h"
#include "game/shell/game.h"

namespace cw {

namespace {
// Tenths, so that ten steps from 0 land exactly on 1.
float stepVolume(float v, int tenths) {
    float next = std::round(v * 10.0f + static_cast<float>(tenths)) / 10.0f;
    return std::fmin(1.0f, std::fmax(0.0f, next));
}
}  // namespace

bool Game::onKeyEvent(const eng::KeyEvent& ev) {
    if (ev.keyName == "volumeUp" || ev.keyName == "volumeDown") {
        auto* audio = services.audio;
        const int step = ev.keyName == "volumeUp" ? 1 : -1;
        if (ev.phase == "down" && audio) {
            const float v = audio->masterVolume();
            if ((step > 0 && v < 1) || (step < 0 && v > 0)) audio->setMasterVolume(stepVolume(v, step));
        }
        // Both phases: a volume key never reaches a dialog or the platform.
        return true;
    }
    if (ev.keyName == "back") return ev.phase == "down" ? backPressed() : backReleased();
    return shortcut(ev);
}

bool Game::shortcut(const eng::KeyEvent& ev) {
    const std::string& k = ev.keyName;
    const bool digit = k.size() == 1 && k[0] >= '0' && k[0] <= '9';
    // The arrows page the carousel only while nobody steers the pointer with them.
    const bool page = (k == "Left" || k == "Right") && !engine.pointer.visible();
    if (!digit && !page) return false;
    if (ev.phase != "down") return shortcutsHeld_.erase(k) > 0;
    // A dialog on top has the child's attention: the scene behind takes no short cut.
    auto* scene = dynamic_cast<GameScene*>(engine.scenes->current());
    if (!dialogs.empty() || !scene || !scene->keyShortcut(k)) return false;
    shortcutsHeld_.insert(k);
    return true;
}

bool Game::backPressed() {
    // A key held down repeats its press: only the first one counts.
    if (backHeld_) return true;
    backHeld_ = true;
    backPressClosedDialog_ = dialogs.closeTop();
    return backPressClosedDialog_;
}

bool Game::backReleased() {
    const bool pressWentToDialog = backPressClosedDialog_;
    backHeld_ = backPressClosedDialog_ = false;
    // The release of a press that closed a dialog, or one while a dialog is up, does nothing else.
    if (pressWentToDialog || !dialogs.empty()) return true;
    if (state.returnTo == "nil") return false;
    lastlevel = 1;
    objectnumber = 1;
    blendinLoadingScreen(state.returnTo);
    return true;
}

DialogStack::Id Game::openDialog(const std::string& name, std::function<void()> close) {
    return dialogs.push({DialogStack::Kind::Popup, name, std::move(close)}, engine.scenes->currentName());
}

DialogStack::Id Game::showAlert(const std::string& name, const std::string& title, const std::string& message,
                                std::vector<std::string> buttons, eng::Alerts::Listener listener) {
    return dialogs.showAlert(services.alerts, engine.scenes->currentName(), name, title, message,
                             std::move(buttons), std::move(listener));
}

}  // namespace cw
