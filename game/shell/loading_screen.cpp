#include "game/shell/loading_screen.h"

#include <algorithm>
#include <cmath>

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

namespace {
// Exactly a at 0 and b at 1, so that a curtain at rest stands on its offsets to the last bit.
float between(float a, float b, float t) { return t <= 0 ? a : t >= 1 ? b : a + (b - a) * t; }
}  // namespace

void LoadingScreen::callPicture() {
    auto b = bg.lock();
    if (!b || b->isVisible) return;
    b->setKeepsHiddenTextures(true);
    pictureAskedMs_ = game_.engine.clock.nowMs();
    waitingPicture_ = true;
    showWhenReady(*b);
}

void LoadingScreen::showWhenReady(eng::Image& b) {
    if (!waitingPicture_) return;
    // Its first frames on the move bring in only a sliver at the bottom left: a frame or two later does not
    // show, a frame spent decoding the whole picture would.
    constexpr double kWaitMs = 100;
    if (!game_.engine.stage.texturesReady(b) && game_.engine.clock.nowMs() - pictureAskedMs_ < kWaitMs) return;
    waitingPicture_ = false;
    b.isVisible = true;
}

void LoadingScreen::letPictureGo() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // Without threads the picture would be decoded again on the game thread as each close begins: a
    // stutter at the start of every change. It stays, shown beside the screen.
#else
    auto b = bg.lock();
    if (!b) return;
    // Open, it lies wholly beside the screen: hidden there it looks the same and its texture can go.
    waitingPicture_ = false;
    b->isVisible = false;
    b->setKeepsHiddenTextures(false);
#endif
}

void LoadingScreen::place() {
    auto b = bg.lock();
    if (!b) return;
    showWhenReady(*b);
    const Offsets open = openOffsets(), closed = closedOffsets();
    b->path.x1 = between(open.x1, closed.x1, top_);
    b->path.x4 = between(open.x4, closed.x4, top_);
    b->path.x2 = between(open.x2, closed.x2, bottom_);
    b->path.x3 = between(open.x3, closed.x3, bottom_);
}

void LoadingScreen::relayout() {
    const Layout& L = game_.layout;
    // Only the corners move sideways; a screen taller than 3:2 needs a taller picture.
    if (auto b = bg.lock()) b->height = 360 - 2 * std::min(0.0f, L.soY);
    if (auto o = overlay.lock()) {
        o->width = 570 - 2 * L.soX + 128;
        o->height = 360 - 2 * L.soY + 92;
    }
    place();
}

bool LoadingScreen::generateData() {
    const Layout& L = game_.layout;
    auto& root = game_.engine.stage.root();

    auto image = root.make<eng::Image>(kCurtainImage, 570.0f, 360.0f);
    image->name = "curtain";
    image->x = 0.5f * L.W;
    image->y = 0.5f * L.H;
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
    top_ = bottom_ = 0;
    relayout();
    letPictureGo();

    if (game_.services.audio) curtain = game_.services.audio->load(kCurtainSound);
    return true;
}

bool LoadingScreen::moving() const {
    for (eng::TransitionHandle h : movement_)
        if (game_.engine.transitions.isActive(h)) return true;
    return false;
}

void LoadingScreen::move(float to, double share, std::function<void()> done) {
    auto& tr = game_.engine.transitions;
    for (auto& h : movement_) tr.cancel(h);
    movement_.clear();
    auto b = bg.lock();
    if (!b) {
        if (done) done();
        return;
    }
    auto edge = [this, to](float& t) {
        return eng::TweenProp::call([&t] { return t; },
                                    [this, &t](float v) {
                                        t = v;
                                        place();
                                    },
                                    to);
    };
    eng::Liveness alive = std::static_pointer_cast<eng::DisplayObject>(b);
    // The top edge accelerates and arrives 100 ms before the bottom edge: the curtain swings.
    movement_.push_back(tr.start(alive, {edge(top_)},
                                 {.timeMs = 1500 * share, .delayMs = 1, .easing = eng::easing::inQuad}));
    movement_.push_back(tr.start(alive, {edge(bottom_)}, {.timeMs = 1600 * share, .delayMs = 1,
                                                         .easing = eng::easing::linear, .onComplete = std::move(done)}));
}

double LoadingScreen::shareLeft(float to) const {
    return std::clamp(std::max<double>(std::fabs(top_ - to), std::fabs(bottom_ - to)), 0.0, 1.0);
}

void LoadingScreen::blendinLoadingScreen(std::optional<std::string> target) {
    // A close whose movement was cancelled from outside (a scene's teardown cancels every transition) would
    // otherwise leave the flag set, the curtain half shut and every later close ignored.
    if (closing_ && moving()) return;
    // Asked to close while still opening (or after a cancelled movement): it turns around from where it
    // stands, in the time the way back takes, and the opening's end (which would drop the shield) never comes.
    const double share = opening_ || closing_ ? shareLeft(1) : 1.0;
    opening_ = false;
    closing_ = true;
    game_.buttonsactive = 0;
    callPicture();
    if (auto o = overlay.lock()) o->isVisible = true;
    if (auto* audio = game_.services.audio) {
        audio->play(curtain, {.channel = kChannel});
        if (!volumeSet_) {
            audio->setVolume(kClosingVolume, kChannel);
            volumeSet_ = true;
        }
    }
    move(1, share, [this, target = std::move(target)] {
        closing_ = false;
        movement_.clear();
        game_.changescene2(target);
    });
}

void LoadingScreen::blendoutLoadingScreen() {
    // A close already under way wins: the scene is about to change again. A movement cancelled from outside
    // does not count: the shield would stay up over a half-open curtain for ever.
    if ((opening_ || closing_) && moving()) return;
    const double share = opening_ || closing_ ? shareLeft(0) : 1.0;
    closing_ = false;
    opening_ = true;
    if (auto* audio = game_.services.audio) audio->play(curtain, {.channel = kChannel});
    move(0, share, [this] {
        if (auto o = overlay.lock()) o->isVisible = false;
        opening_ = false;
        movement_.clear();
        letPictureGo();
    });
}

}  // namespace cw
