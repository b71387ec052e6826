#include "game/shell/loading_screen.h"

#include "engine/display/tween.h"
#include "game/shell/game.h"

namespace cw {

namespace {
constexpr const char* kCurtainImage = "loadingscreen/loading_gfx/curtain.jpg";
constexpr const char* kShieldImage = "loadingscreen/loading_gfx/overlay.png";
constexpr const char* kCurtainSound = "sounds/Orlin/transition_02.mp3";
}  // namespace

LoadingScreen::Offsets LoadingScreen::openOffsets() const {
    const float soX = game_.layout.soX;
    return {-200, -160, -570 + soX, -570 + soX};
}

LoadingScreen::Offsets LoadingScreen::closedOffsets() const {
    const float soX = game_.layout.soX;
    return {soX, soX, 0.0f - soX, 0.0f - soX};
}

LoadingScreen::Offsets LoadingScreen::currentOffsets() const {
    auto b = bg.lock();
    if (!b) return openOffsets();
    return {b->path.x1, b->path.x2, b->path.x3, b->path.x4};
}

bool LoadingScreen::shieldVisible() const {
    auto o = overlay.lock();
    return o && o->isVisible;
}

bool LoadingScreen::generateData() {
    const Layout& L = game_.layout;
    auto& root = game_.engine.stage.root();

    auto image = root.make<eng::Image>(kCurtainImage, 570.0f, 360.0f);
    image->name = "curtain";
    image->x = 0.5f * L.W;
    image->y = 0.5f * L.H;
    const Offsets open = openOffsets();
    image->path.x1 = open.x1;
    image->path.x2 = open.x2;
    image->path.x3 = open.x3;
    image->path.x4 = open.x4;
    image->fields["leftx1"] = open.x1;
    image->fields["leftx2"] = open.x2;
    image->fields["leftx3"] = open.x3;
    image->fields["leftx4"] = open.x4;
    bg = image;

    auto shield = root.make<eng::Image>(kShieldImage, 570 - 2 * L.soX + 128, 360 - 2 * L.soY + 92);
    shield->name = "curtainShield";
    shield->x = 0.5f * L.W;
    shield->y = 0.5f * L.H;
    shield->isVisible = false;
    // While shown it swallows every finger, so nothing beneath reacts during a change.
    shield->onTouch = [](eng::TouchEvent&) { return true; };
    shield->onTap = [](eng::TapEvent&) { return true; };
    overlay = shield;

    if (game_.services.audio) curtain = game_.services.audio->load(kCurtainSound);
    return true;
}

void LoadingScreen::move(const Offsets& to, std::function<void()> done) {
    auto b = bg.lock();
    if (!b) {
        if (done) done();
        return;
    }
    auto& tr = game_.engine.transitions;
    // The top edge accelerates and arrives 100 ms before the bottom edge: the curtain swings.
    transitions_.push_back(eng::transitionTo(tr, *b, {{"path.x1", to.x1}, {"path.x4", to.x4}},
                                             {.timeMs = 1500, .delayMs = 1, .easing = eng::easing::inQuad}));
    transitions_.push_back(eng::transitionTo(tr, *b, {{"path.x2", to.x2}, {"path.x3", to.x3}},
                                             {.timeMs = 1600, .delayMs = 1, .easing = eng::easing::linear,
                                              .onComplete = std::move(done)}));
}

void LoadingScreen::blendinLoadingScreen(std::optional<std::string> target) {
    if (closing_) return;
    closing_ = true;
    game_.buttonsactive = 0;
    if (auto b = bg.lock()) b->isVisible = true;
    if (auto o = overlay.lock()) o->isVisible = true;
    if (auto* audio = game_.services.audio) {
        audio->play(curtain, {.channel = kChannel});
        if (!volumeSet_) {
            audio->setVolume(kClosingVolume, kChannel);
            volumeSet_ = true;
        }
    }
    move(closedOffsets(), [this, target = std::move(target)] {
        closing_ = false;
        game_.changescene2(target);
    });
}

void LoadingScreen::blendoutLoadingScreen() {
    if (opening_) return;
    opening_ = true;
    if (auto* audio = game_.services.audio) audio->play(curtain, {.channel = kChannel});
    move(openOffsets(), [this] {
        if (auto o = overlay.lock()) o->isVisible = false;
        opening_ = false;
    });
}

}  // namespace cw
