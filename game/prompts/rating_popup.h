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
class GrownUpGate;

// The question and the two answers, by device language code; codes without texts of their own get
// English.
struct RatingTexts {
    const char* question;
    const char* yes;
    const char* no;
};
const RatingTexts& ratingTexts(const std::string& language);

// The size an answer is set at: its own, smaller when its line (width by height at that size) would not
// sit on its box. Faces with tall lines (Arabic, Thai) are fitted by their height too.
float answerLabelSize(float width, float height);

// The popup that asks the parents to rate the game: a dark band with a gold edge over a dimmer, the
// question and "yes" / "no". "yes" opens the game's store page. One popup at most; while it is up it is
// a dialog of the game's dialog stack, so the back key closes it.
class RatingPopup {
public:
    explicit RatingPopup(Game& game);

    // Closes any popup still shown, then builds a new one into the group and opens it.
    void showratingpopup(eng::Group& group);
    // Stops the opening and removes every object; harmless when nothing is shown.
    void closeratingpopup();
    bool isOpen() const;

    // "overlay", "popupBG_back", "popupBG", "ratetext", "yes", "no"; null while not shown.
    std::shared_ptr<eng::DisplayObject> get(const std::string& key) const;

    static constexpr const char* kTag = "ratepopup";

private:
    bool buttonTouch(const std::string& key, eng::TouchEvent& ev);
    void answer(const std::string& key);
    void opened();

    Game& game_;
    // Its stashed tweens and timers, and the dialog's and buttons' callbacks, reach it only while it lives.
    SceneScope scope_;
    std::optional<std::string> arciform_;  // the face's file, looked up at the first showing
    std::map<std::string, eng::Ref<eng::DisplayObject>> gfx_;
    // The finger each button holds, while pressed.
    std::map<std::string, int64_t> captured_;
    // Counts showings, so that the delayed close of an answered popup leaves a newer one alone.
    int showing_ = 0;
    bool answered_ = false;
    uint64_t dialog_ = 0;  // its entry on the dialog stack
    std::shared_ptr<GrownUpGate> gate_;  // before the store page opens
public:
    const std::shared_ptr<GrownUpGate>& gate() const { return gate_; }
};

}  // namespace cw
