#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/scope.h"
#include "engine/display/events.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "game/shell/scene_scope.h"

namespace eng {
class ImageSource;
}

namespace cw {

class Game;
class GrownUpGate;
struct Layout;

// What the badge shows and opens for the die's number r (1 to 5): a sibling game for 2 to 4, the
// maker's whole catalogue for 1 and 5.
struct BadgeChoice {
    std::string image;     // the badge picture, German or not
    float width, height;   // unscaled content size
    float scale;
    std::string sequence;  // of the icon sprite
    float iconX, iconY;    // content position of the icon
    std::string page;      // the settings' name of the page it opens
    bool siblingGame;
};
BadgeChoice badgeChoice(int r, const std::string& language, const Layout& layout, eng::ImageSource* images);

// The small badge at the bottom-left corner of the menu that points to the maker's other games. Built
// off-screen at each menu build; from the second showing on it slides in, and a touch squeaks and opens
// the chosen page. It keeps its own timers, apart from the scene's.
class PromoBadge {
public:
    explicit PromoBadge(Game& game);

    // Draws r and builds the badge into the group (image, then the icon in front of it).
    void showwerbung(eng::Group& group);
    void build(eng::Group& group, int r);
    // The menu's move at each showing: from the second one on, the badge slides in and its icon fades
    // in and starts to play.
    void slideIn();
    // Stops all audio, cancels the badge's timers and removes it.
    void deletewerbung();

    int choice() const { return r_; }
    std::shared_ptr<eng::Image> image() const { return werbeimgbg_.lock(); }
    std::shared_ptr<eng::Sprite> icons() const { return icons_.lock(); }

    static constexpr const char* kNewGameSound = "werbung/Sounds_NewGameAvailable.wav";
    static constexpr const char* kSqueezeSound = "werbung/squeeze-toy-1.wav";

private:
    bool touch(eng::TouchEvent& ev);
    void openPage();
    void play(const std::string& sound, std::function<void(bool)> done = {});
    void later(double ms, std::function<void(PromoBadge&)> fn);
    void showIcon();
    void drop();

    Game& game_;
    int r_ = 0;
    BadgeChoice chosen_{};
    eng::Ref<eng::Image> werbeimgbg_;
    // Set by the first finger that lifts on the badge: each build opens its page at most once.
    bool pressed_ = false;
    eng::Ref<eng::Sprite> icons_;
    std::shared_ptr<eng::ImageSheet> iconsheet_;
    std::map<std::string, eng::SoundId> sounds_;
    // Its own timers (not stashed: a rebuild or deletewerbung stops them) and its slide, which is stashed.
    eng::Scope timers_;
    SceneScope scope_;
    std::optional<int64_t> captured_;
    std::shared_ptr<GrownUpGate> gate_;  // before the maker's page opens

public:
    const std::shared_ptr<GrownUpGate>& gate() const { return gate_; }
};

}  // namespace cw
