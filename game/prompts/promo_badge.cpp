/*
 * Puts an advertising badge with an icon into a menu group and leads a touch on it to a page
 * address. A build clears the previous badge, takes picture, icon and page from one number and
 * places the picture left of the screen; slideIn then moves it in and shows the icon. A touch
 * plays a sound first, and the end of that sound leads on to the page through the grown-up gate.
 * Delayed steps look the picture and icon up through weak references and do nothing once these are
 * gone.
 */
#include "game/prompts/promo_badge.h"
#include "game/prompts/grown_up_gate.h"

#include "game/shell/game.h"
#include "game/shell/language_image.h"

namespace cw {
namespace {

namespace ease = eng::easing;

constexpr double kIconLoopMs = 60000;
constexpr double kTouchableAfterMs = 600, kNewGameSoundAfterMs = 2600, kOpenAfterSqueakMs = 50;

// The names must match the sequences badgeChoice picks. "iconanim" shows all 25 frames, with frame
// 24 three times, which makes 27 entries; each sibling game keeps one still frame.
std::vector<eng::SpriteSequence> iconSequences() {
    auto seq = [](const char* name, std::vector<int> frames) {
        return eng::SpriteSequence{.name = name, .frames = std::move(frames), .timeMs = kIconLoopMs};
    };
    return {seq("iconanim", {6, 7, 8, 17, 19, 24, 20, 22, 1, 24, 25, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16,
                             18, 21, 23, 24}),
            seq("siblinggame1", {5}), seq("siblinggame2", {24}), seq("siblinggame3", {8})};
}

}  // namespace

// The sibling's number is r - 1: r = 3 gives "siblinggame2" as both icon sequence and page name.
// Any r outside 2 to 4 falls to the developer page.
BadgeChoice badgeChoice(int r, const std::string& language, const Layout& L, eng::ImageSource* images) {
    const float bottom = L.H - L.soY;
    if (r >= 2 && r <= 4) {
        const std::string n = std::to_string(r - 1);
        return {languageImage(images, "werbung/werbeimg2", language), 214, 194, 0.6f, "siblinggame" + n, L.soX + 84, bottom - 40,
                "siblinggame" + n, true};
    }
    return {languageImage(images, "werbung/werbeimg", language), 73, 86, 1, "iconanim", L.soX + 29, bottom - 29, "developer", false};
}

PromoBadge::PromoBadge(Game& game)
    : game_(game),
      timers_(game.engine.timers, game.engine.transitions, game.engine.frameListeners),
      scope_(game.engine, game.timerStash, game.transitionStash) {}

void PromoBadge::later(double ms, std::function<void(PromoBadge&)> fn) {
    timers_.after(ms, [this, fn = std::move(fn)] { fn(*this); });
}

// The callback is copied into the options, not moved, because it is still needed below when play
// returns 0. On that path it runs before this method returns, so callers set their state first.
void PromoBadge::play(const std::string& sound, std::function<void(bool)> done) {
    auto* audio = game_.services.audio;
    auto it = sounds_.find(sound);
    if (audio && it != sounds_.end()) {
        eng::PlayOptions o;
        o.onComplete = done;
        if (audio->play(it->second, o) != 0) return;
    }
    // Nothing to play on: carry on as if it had been heard.
    if (done) done(true);
}

void PromoBadge::showwerbung(eng::Group& group) { build(group, game_.engine.random.between(1, 5)); }

void PromoBadge::build(eng::Group& group, int r) {
    // Timers of an earlier badge would look up the current picture when they fire, so they are
    // cancelled before a new one is built.
    drop();
    if (auto* audio = game_.services.audio)
        for (const char* s : {kNewGameSound, kSqueezeSound}) sounds_[s] = audio->load(s);
    r_ = r;
    chosen_ = badgeChoice(r, game_.textlanguage, game_.layout, game_.engine.stage.images());
    const auto& L = game_.layout;

    auto img = group.make<eng::Image>(chosen_.image, chosen_.width, chosen_.height);
    img->name = "werbeimgbg";
    img->anchorX = 0;
    img->anchorY = 1;
    img->xScale = img->yScale = chosen_.scale;
    // Wholly left of the screen until the menu slides it in.
    img->x = L.soX - chosen_.width;
    img->y = L.H - L.soY;
    pressed_ = false;
    werbeimgbg_ = img;
    // It slides in sideways from its place, so a new shape moves it by the change of the left edge.
    game_.pins.pin(img, [&L, lastSoX = L.soX](eng::Image& o) mutable {
        o.x += L.soX - lastSoX;
        lastSoX = L.soX;
        o.y = L.H - L.soY;
    });

    iconsheet_ = eng::ImageSheet::grid("werbung/werbeiconsheet.png", 48, 48, 240, 25);
    auto icon = group.make<eng::Sprite>(iconsheet_, iconSequences());
    icon->name = "icons";
    icon->setSequence(chosen_.sequence);
    icon->x = chosen_.iconX;
    icon->y = chosen_.iconY;
    icon->alpha = 0;
    icons_ = icon;
    game_.pins.pin(icon, [&L, dx = chosen_.iconX - L.soX, dy = chosen_.iconY - (L.H - L.soY)](eng::Sprite& o) {
        o.x = L.soX + dx;
        o.y = L.H - L.soY + dy;
    });

    // The second delay starts when the first ends: the sound comes 3200 ms after the build, while
    // a slide started right after the build runs from 1500 to 3500 ms.
    later(kTouchableAfterMs, [](PromoBadge& b) {
        if (auto i = b.image()) i->onTouch = b.scope_.guard(true, [&b](eng::TouchEvent& ev) { return b.touch(ev); });
        if (b.chosen_.siblingGame && b.game_.werbecounter >= 2)
            b.later(kNewGameSoundAfterMs, [](PromoBadge& c) { c.play(kNewGameSound); });
    });
}

// Needs a built badge and a counter already raised for this showing. The move by the unscaled
// width cancels the offset set in build: a picture 214 wide goes from soX - 214 to soX, although
// it is drawn at 0.6.
void PromoBadge::slideIn() {
    auto img = image();
    if (!img || game_.werbecounter < 2 || game_.werbungon != 1) return;
    scope_.tweenBy(*img, {{"x", chosen_.width}},
                   {.timeMs = 2000, .delayMs = 1500, .easing = ease::inQuad, .onComplete = [this] { showIcon(); }});
}

void PromoBadge::showIcon() {
    auto icon = icons();
    if (!icon) return;
    scope_.tween(*icon, {{"alpha", 1}}, {.timeMs = 400, .delayMs = 1, .easing = ease::inQuad, .onComplete = [this] {
                     if (auto i = icons()) i->play();
                 }});
}

bool PromoBadge::touch(eng::TouchEvent& ev) {
    auto img = image();
    if (!img || pressed_) return true;
    auto& router = game_.engine.touch;
    switch (ev.phase) {
        case eng::TouchPhase::Began:
            router.setFocus(img.get(), ev.id);
            captured_ = ev.id;
            break;
        case eng::TouchPhase::Moved:
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            if (captured_ != ev.id) break;
            // Set before the sound starts, so further touches are swallowed until the next build,
            // whether or not a page opens.
            pressed_ = true;
            router.setFocus(nullptr, ev.id);
            captured_.reset();
            play(kSqueezeSound, scope_.guard([this](bool) {
                     // A badge removed meanwhile (the menu left) opens nothing.
                     if (image()) later(kOpenAfterSqueakMs, [](PromoBadge& c) { c.openPage(); });
                 }));
            break;
    }
    return true;
}

void PromoBadge::openPage() {
    const std::string url = game_.services.settings.page(chosen_.page);
    auto img = image();
    // Without an address, or with the picture out of its group, no gate is made. Once made, the
    // gate is kept for later badges.
    if (url.empty() || !img || !img->parent()) return;
    if (!gate_) gate_ = std::make_shared<GrownUpGate>(game_);
    gate_->request(*img->parent(), url);
}

// Leaves the loaded sounds and the gate alone, since a rebuild also comes through here.
void PromoBadge::drop() {
    timers_.clear();
    game_.removeObject(werbeimgbg_);
    game_.removeObject(icons_);
    werbeimgbg_.reset();
    icons_.reset();
    iconsheet_.reset();
    captured_.reset();
}

void PromoBadge::deletewerbung() {
    auto* audio = game_.services.audio;
    if (audio) audio->stop();
    timers_.clear();
    if (audio)
        for (auto& [name, id] : sounds_) audio->unload(id);
    // With the map empty, play finds no sound and calls its callback at once, until a build loads
    // them again.
    sounds_.clear();
    drop();
}

}  // namespace cw
