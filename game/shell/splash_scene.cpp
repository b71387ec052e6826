/*
 * Shows an animated splash with a jingle, then hands over to the menu through the curtain. In the
 * Will phase loadstuff fills data with the display objects and sets the bubbles moving; the other
 * phase slides the cover away and starts the jingle. Its completion, or its failure to start,
 * names the next scene and closes the curtain. Leaving cancels timers and transitions first, and
 * destroy then silences the audio, removes the objects and empties data.
 */
#include "game/shell/splash_scene.h"

#include <algorithm>

#include "engine/core/easing.h"

namespace cw {

namespace {

std::shared_ptr<eng::Rect> waterLayer(eng::Container& box, const char* image, float wobble) {
    auto water = box.make<eng::Rect>(400.0f, 400.0f);
    water->fill = eng::Paint::imageFill(image);
    water->fill.wrapX = eng::Wrap::Repeat;
    water->fill.wrapY = eng::Wrap::MirroredRepeat;
    water->fill.scaleX = 0.25f;
    water->fill.scaleY = 0.25f;
    water->filter = {eng::FilterKind::Wobble, wobble};
    water->alpha = 0.9f;
    water->blendMode = eng::BlendMode::Add;
    return water;
}

// One leg of a bubble's endless sway; each leg turns the other way with a new distance and time.
void sway(Game& game, const SplashData::Bubble& b, bool left) {
    auto bubble = b.image.lock();
    if (!bubble) return;
    auto& rnd = game.engine.random;
    const float d = static_cast<float>(rnd.between(6, 28));
    // Measured from startposX, not from the present x, so the legs never add up to a drift: with
    // startposX 50, distances 10 and 20 lead to 40 and then 70.
    const float to = left ? b.startposX - d : b.startposX + d;
    game.transition(*bubble, {{"x", to}},
                    {.timeMs = static_cast<double>(rnd.between(600, 1600)),
                     .delayMs = 2,
                     .easing = eng::easing::inOutQuad,
                     .onComplete = [&game, b, left] { sway(game, b, !left); }});
}

}  // namespace

// Later objects are drawn over earlier ones, so the order matters: the cover hides background and
// water until it slides away, and the logo stays above it.
void SplashData::loadstuff(Game& game, eng::Group& view) {
    const Layout& L = game.layout;
    const float cx = 0.5f * L.W, cy = 0.5f * L.H;
    auto& rnd = game.engine.random;

    auto background = view.make<eng::Image>("images/TW_logo/background.png", 570.0f, 360.0f);
    background->x = cx;
    background->y = cy;
    gfx["background"] = background;

    auto box = view.make<eng::Container>(400.0f, 400.0f);
    box->x = cx;
    box->y = cy;
    mycontainer = box;
    gfx["water1"] = waterLayer(*box, "images/TW_logo/water-fill.png", 9);
    auto water2 = waterLayer(*box, "images/TW_logo/water-fill2.png", 10);
    water2->fill.rotation = 34;
    gfx["water2"] = water2;

    for (int i = 0; i < SplashScene::kBubbles; ++i) {
        auto bubble = box->make<eng::Image>("images/mainmenu/bubble.png", 64.0f, 64.0f);
        const float s = static_cast<float>(rnd.between(2, 5)) * 0.1f;
        bubble->xScale = bubble->yScale = s;
        bubble->blendMode = eng::BlendMode::Add;
        // Relative to the box's centre: with W 480 the draw is 144 to 336, giving x from -96 to
        // 96.
        bubble->x = static_cast<float>(rnd.between(static_cast<int>(0.3f * L.W), static_cast<int>(0.7f * L.W))) -
                    0.5f * L.W;
        // No half height is taken off here: with H 320 bubbles start 192 or more below the centre,
        // past the layout's lower edge at 160.
        bubble->y = static_cast<float>(rnd.between(static_cast<int>(0.6f * L.H), static_cast<int>(L.H)));
        // Added over the water, anything fainter than 0.4 is lost in its ripples.
        bubble->alpha = static_cast<float>(rnd.between(1, 4) + 3) * 0.1f;
        bubbles.push_back({bubble, bubble->x});
    }

    auto cover = view.make<eng::Image>("images/TW_logo/schieber.png", 570 - 2 * L.soX + 128,
                                       360 - 2 * L.soY + 92);
    cover->x = cx;
    cover->y = cy;
    gfx["schieber"] = cover;
    // The rule refers to the live layout, so each run reads the current offsets: soX -44 gives a
    // width of 570 + 88 + 128 = 786.
    game.pins.pin(cover, [&L](eng::Image& c) {
        c.width = 570 - 2 * L.soX + 128;
        c.height = 360 - 2 * L.soY + 92;
    });

    auto logo = view.make<eng::Image>("images/TW_logo/TW_overlay.png", 824.0f, 512.0f);
    logo->x = cx;
    logo->y = cy;
    gfx["overlay"] = logo;

    if (game.services.audio) tarnwick = game.services.audio->load("sounds/Audiologo.mp3");

    for (auto& b : bubbles) {
        auto bubble = b.image.lock();
        // Each bubble rises once, to the top edge of the screen, swaying all the way.
        game.transition(*bubble, {{"y", L.soY - 0.5f * L.H}},
                        {.timeMs = static_cast<double>(rnd.between(1000, 7500)),
                         .delayMs = static_cast<double>(rnd.between(1, 300)),
                         .easing = eng::easing::linear});
        sway(game, b, true);
    }
}

void SplashScene::show(eng::ScenePhase phase) {
    if (phase == eng::ScenePhase::Will) {
        data.loadstuff(game, view());
        if (auto cover = game.whiteBG.lock()) cover->toFront();
        return;
    }
    if (auto cover = data.gfx["schieber"].lock()) {
        // Moving by its full height clears the screen: with H 320 and soY 0 the height is 452, so
        // the centre goes from 160 to -292 and the lower edge to -66.
        auto* shape = static_cast<eng::Shape*>(cover.get());
        scope.tweenBy(*cover, {{"y", -shape->height}}, {.timeMs = 3600, .easing = eng::easing::outQuad});
    }
    scope.after(300, [this] {
        auto toMenu = [this] {
            scope.after(10, [this] {
                game.state.nextscene = "mainmenu";
                game.blendinLoadingScreen();
            });
        };
        auto* audio = game.services.audio;
        jingleChannel = audio ? audio->findFreeChannel(4) : 0;
        // Channel 0 means there is nothing to play on and skips play. A jingle reported as not
        // completed leads nowhere, so cutting it short starts no second scene change.
        const bool started =
            jingleChannel && audio->play(data.tarnwick, {.channel = jingleChannel, .onComplete = scope.guard([toMenu](bool completed) {
                                             if (completed) toMenu();
                                         })});
        // No channel to play on: the splash must not wait for ever.
        if (!started) toMenu();
    });
    if (auto cover = game.whiteBG.lock()) cover->isVisible = false;
    game.removeObject(game.whiteBG);
    game.whiteBG.reset();
    // The menu is always built anew after the splash.
    if (game.engine.scenes->find("mainmenu")) game.engine.scenes->removeScene("mainmenu");
    game.engine.scenes->removeHidden();
}

void SplashScene::hide(eng::ScenePhase phase) {
    if (phase != eng::ScenePhase::Will) return;
    game.cancelAllTimers();
    game.engine.transitions.cancelAll();
    game.cancelAllTransitions();
}

void SplashScene::destroy() {
    if (auto* audio = game.services.audio) {
        if (jingleChannel && audio->isPlaying(jingleChannel)) audio->stop(jingleChannel);
        // Stops sounds on all channels, not just the splash's own, and does so before the jingle
        // is unloaded.
        for (int ch = 1; ch <= eng::Audio::kChannels; ++ch)
            if (audio->isPlaying(ch)) audio->stop(ch);
        audio->unload(data.tarnwick);
    }
    for (auto& [key, ref] : data.gfx) game.removeObject(ref);
    for (auto& b : data.bubbles) game.removeObject(b.image);
    game.removeObject(data.mycontainer);
    // loadstuff appends to bubbles and then dereferences each image unchecked, so entries for
    // removed objects must not survive into another run.
    data = SplashData{};
}

}  // namespace cw
