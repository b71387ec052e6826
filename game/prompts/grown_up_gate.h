#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/events.h"
#include "engine/display/group.h"
#include "game/shell/scene_scope.h"

namespace cw {

class Game;

// The panel's words, by device language code; codes without texts of their own get English.
struct GateTexts {
    const char* ask;  // "Grown-ups: hold the button for three seconds"
    const char* hold;
};
const GateTexts& gateTexts(const std::string& language);

// Stands between a child and any page out of the game. A small panel asks a grown-up to hold a button
// for three seconds: a child taps, a grown-up who reads the line holds. (A number typed in words would
// shut out a desktop without a keyboard and a grown-up who cannot read the language the device is set
// to.) Letting go early starts the count again; the cross, a touch beside the panel or the back key
// leave it without opening anything, back where the child was. With the setting off, pages open at once.
class GrownUpGate {
public:
    explicit GrownUpGate(Game& game);

    // Opens `url` once a grown-up has held the button (the panel goes into `group`), or at once when the
    // gate is switched off. A request while the panel is up replaces its page.
    void request(eng::Group& group, const std::string& url);
    void close();
    bool isOpen() const;

    // "gatebg", "gatepanel", "gatetext", "gatehold", "gatefill", "gatecancel"; null while not shown.
    std::shared_ptr<eng::DisplayObject> get(const std::string& key) const;

    static constexpr double kHoldMs = 3000;
    static constexpr const char* kTag = "grownupgate";

private:
    bool holdTouch(eng::TouchEvent& ev);
    void passed();

    Game& game_;
    // The hold's stashed tween and the touches' and dialog's callbacks reach the gate only while it lives.
    SceneScope scope_;
    std::optional<std::string> arciform_;
    std::map<std::string, eng::Ref<eng::DisplayObject>> gfx_;
    std::string url_;
    std::optional<int64_t> holding_;  // the finger on the button
    uint64_t dialog_ = 0;
};

}  // namespace cw
