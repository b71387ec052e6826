/*
 * Adds two things to the main menu: a button that plays a rewarded video for stars, and a how-to
 * picture with a close button. Installing builds both into the menu's "gui" group and hangs start
 * and stop steps on its show and hide. While the menu is shown, a timer asks the ad network
 * whether a video is loaded and dims or lights the button, and a frame check turns a watched video
 * into stars, a saved count and a burst. The how-to screen runs through open, wait for texture,
 * fade in, close and fade out, tied together by the dialog id and the shared buttonsactive flag.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/display/textures_wait.h"
#include "engine/particles/emitter.h"
#include "game/menu/menu_extras.h"
#include "game/menu/menu_part.h"
#include "game/menu/menu_scene.h"
#include "game/shell/language_image.h"
#include "game/shell/star_file.h"

namespace cw {
namespace {

namespace ease = eng::easing;

constexpr double kPollMs = 4000;
constexpr const char* kVideo = eng::AdNetwork::kRewardedVideo;

// The reward button and the how-to screen.
struct Extras : MenuPart<Extras> {
    explicit Extras(MainMenuScene& menu) : MenuPart(menu) {}

    // The video poll and the per-frame reward check: not stashed, the menu's own hide step stops them.
    eng::Scope polling{g.engine.timers, g.engine.transitions, g.engine.frameListeners};

    // A network set on the game goes before the one in the services. With neither set this is
    // null, so callers test the result.
    eng::AdNetwork* ads() const { return g.adNetwork ? g.adNetwork : g.services.adNetwork; }

    // ---- reward button ---------------------------------------------------------------------------

    void buildReward(eng::Group& gui) {
        const auto& L = g.layout;
        const float right = L.W - L.soX, top = L.soY;
        auto btn = std::make_shared<eng::Image>("images/rewardedVideoButton.png", 48, 48);
        btn->name = "reward";
        btn->x = right - 28 - g.chromebookoffset;
        btn->y = top + 54;
        btn->alpha = 0;
        // Starts out as not ready and invisible; startReward dims it to 0.2, and a poll that finds
        // a loaded video lights it.
        m.notReady.insert(btn->name);
        // Below the arrows.
        const int arrows = gui.indexOf(get("btn_left").get());
        gui.insertAt(arrows < 0 ? gui.children().size() : static_cast<size_t>(arrows), btn);
        m.data.gfx["btn_reward"] = btn;
        // Works out the same place as above from the current layout, so change both together. With
        // W = 480, soX = -40 and no offset, x is 480 + 40 - 28 = 492.
        g.pins.pin(btn, [&g = g](eng::Image& b) {
            b.x = g.layout.W - g.layout.soX - 28 - g.chromebookoffset;
            b.y = g.layout.soY + 54;
        });

        // The burst sits just in front of the star icon, behind the page dots.
        auto bomb = emitter(gui, "startouch.json");
        const int star = gui.indexOf(get("star").get());
        if (star >= 0) gui.insertAt(static_cast<size_t>(star + 1), bomb);
        m.data.gfx["magicdustbomb"] = bomb;

        m.buttonActions["reward"] = scope.guard([this](eng::DisplayObject&) { pressReward(); });
    }

    // Keeps the button's look and its entry in notReady in step; change them through here and not
    // one by one.
    void setReady(bool ready) {
        if (auto b = get("btn_reward")) {
            b->alpha = ready ? 1.0f : 0.2f;
            if (ready) m.notReady.erase(b->name);
            else m.notReady.insert(b->name);
        }
    }

    void initAds() {
        auto* a = ads();
        if (!a) return;
        // Without a publisher ID in the services' settings, the network's own settings are used,
        // for the ID and the token alike.
        const auto& s = g.services.settings.adNetwork.publisherID.empty() ? a->settings()
                                                                            : g.services.settings.adNetwork;
        // The listener captures the game and not this object, so an ad event that comes late does
        // not reach into a menu part that is gone.
        Game& game = g;
        a->init([&game](const eng::AdEvent& ev) { game.adNetworkListener(ev.phase); }, s.publisherID,
                s.securityToken);
    }

    void startReward() {
        setReady(false);
        later(20, [](Extras& x) {
            if (!x.g.initcheckads) x.initAds();
        });
        polling.every(kPollMs, [this] { pollRewardedVideo(); });
        polling.onFrame([this](double) { checkReward(); });
    }

    // Ends the poll and the frame check together, since both were started through this one scope.
    void stopReward() { polling.clear(); }

    void pollRewardedVideo() {
        // The flag is tested again below: if it is still unset after this call, the poll gives up
        // here and the next one tries again.
        if (!g.initcheckads) initAds();
        auto* a = ads();
        if (!g.initcheckads || !a) return;
        // A button whose video was dropped goes dim again, so that it never only clicks.
        const bool loaded = a->isLoaded(kVideo);
        setReady(loaded);
        if (!loaded) a->load(kVideo);
    }

    void pressReward() {
        m.playClick();
        auto* a = ads();
        if (g.initcheckads && a && a->isLoaded(kVideo)) {
            setReady(false);
            g.calledbybutton = true;
            // The network is looked up afresh after the 100 ms instead of keeping the pointer from
            // the press.
            later(100, [](Extras& x) {
                if (auto* net = x.ads()) net->show(kVideo);
            });
        } else if (g.initcheckads && a) {
            // The video went away since the poll: fetch another, the next poll readies the button.
            setReady(false);
            a->load(kVideo);
        }
        g.state.buttonsactive = 1;
    }

    // Per frame: a reward still waiting (the shell credits a watched video at once) is credited here.
    void checkReward() {
        if (!g.rewardWatched) return;
        // Cleared before the credit, so one watched video pays once and the next frame returns
        // early.
        g.rewardWatched = false;
        creditStars(Game::kRewardStars);
    }

    // Serves the frame check here and the menu's onCreditStars hook. The counter is updated first,
    // because the printed stars and the saved file both follow from it.
    void creditStars(int stars) {
        g.state.starcounter = addStars(g.state.starcounter, stars);
        play("starsound", kMenuStarChannel);
        m.printStars();
        g.writeStarFile(g.state.starcounter);
        later(200, [](Extras& x) { x.showStarBurst(); });
    }

    void showStarBurst() {
        auto bomb = get<eng::Emitter>("magicdustbomb");
        auto star = get("star");
        // Without the emitter or the star the credit stands, but the second chime is left out
        // along with the burst.
        if (!bomb || !star) return;
        bomb->toFront();
        // The credit's chime is still on the channel: strike it again with the burst, or it is dropped.
        if (auto* audio = g.services.audio) audio->stop(kMenuStarChannel);
        play("starsound", kMenuStarChannel);
        bomb->x = star->x - 18;
        bomb->y = star->y + 12;
        bomb->start();
    }

    // ---- how-to screen ---------------------------------------------------------------------------

    void buildHowto(eng::Group& gui) {
        const auto& L = g.layout;
        auto button = gui.make<eng::Image>("images/mainmenu/helpscreens/howtobutton.png", 32, 32);
        button->name = "howto";
        button->x = L.soX + 66;
        button->y = L.soY + 16;
        m.data.gfx["howtobutton"] = button;
        g.pins.pin(button, [&L](eng::Image& b) {
            b.x = L.soX + 66;
            b.y = L.soY + 16;
        });

        // Built before the picture and the close button, so that it lies behind them in the group.
        buildShade(gui);
        const std::string picture =
            languageImage(g.engine.stage.images(), "images/mainmenu/helpscreens/helpscreen", g.textlanguage, "_en");
        auto screen = gui.make<eng::Image>(picture, 570, 360);
        screen->x = L.W / 2;
        screen->y = L.H / 2;
        screen->isVisible = false;
        screen->alpha = 0;
        // A full-screen picture few open: not kept while closed, asked for when the button is pressed.
        screen->setKeepsHiddenTextures(false);
        m.data.gfx["howtoscreen"] = screen;

        auto close = gui.make<eng::Image>("images/mainmenu/helpscreens/closebutton.png", 32, 32);
        close->name = "cancelhowto";
        // Only 0.3 of the margin is added: with W = 480 and soX = -40, x is 480 - 12 - 32 = 436.
        // The pin below repeats the formula.
        close->x = L.W + 0.3f * L.soX - 32;
        close->y = L.H + 0.3f * L.soY - 32;
        close->isVisible = false;
        close->alpha = 0;
        m.data.gfx["cancelhowto"] = close;
        g.pins.pin(close, [&L](eng::Image& c) {
            c.x = L.W + 0.3f * L.soX - 32;
            c.y = L.H + 0.3f * L.soY - 32;
        });

        m.buttonActions["howto"] = scope.guard([this](eng::DisplayObject&) { openHowTo(); });
        // The click is played here and not in closeHowTo, which the dialog also calls as its own
        // way to close.
        m.buttonActions["cancelhowto"] = scope.guard([this](eng::DisplayObject&) {
            m.playClick();
            closeHowTo();
        });
    }

    // The picture is 570 by 360; where the screen shows more, four strips in the colour of its dimmed edge
    // cover the rest and catch every finger, so nothing beside the picture can be pressed.
    static constexpr float kPictureW = 570, kPictureH = 360;

    void buildShade(eng::Group& gui) {
        const auto& L = g.layout;
        auto shade = gui.make<eng::Group>();
        shade->name = "howtoshade";
        shade->isVisible = false;
        shade->alpha = 0;
        for (int i = 0; i < 4; ++i) {
            // The 1 by 1 size is a placeholder; the pin below sets the real size and place.
            auto strip = shade->make<eng::Rect>(1, 1);
            strip->setFillColor(0.1f, 0.15f, 0.3f);
            strip->alpha = 0.75f;
            strip->onTouch = [](eng::TouchEvent&) { return true; };
            strip->onTap = [](eng::TapEvent&) { return true; };
        }
        m.data.gfx["howtoshade"] = shade;
        g.pins.pin(shade, [&L](eng::Group& s) {
            // One unit past the screen's edges on each side, so that rounding leaves no open line
            // there.
            const float left = L.soX - 1, right = L.W - L.soX + 1, top = L.soY - 1, bottom = L.H - L.soY + 1;
            const float px0 = (L.W - kPictureW) / 2, px1 = (L.W + kPictureW) / 2;
            const float py0 = (L.H - kPictureH) / 2, py1 = (L.H + kPictureH) / 2;
            struct Box {
                float x0, y0, x1, y1;
            };
            // Left, right, above, below. The side strips take the full height and the other two
            // just the picture's width, so they never overlap and darken a corner twice. With W =
            // 480, H = 320, soX = -60 and soY = 0, the left strip runs from -61 to -45, 16 wide,
            // while the upper one would be -19 high.
            const Box boxes[4] = {{left, top, px0, bottom}, {px1, top, right, bottom},
                                  {px0, top, px1, py0},     {px0, py1, px1, bottom}};
            for (size_t i = 0; i < 4 && i < s.numChildren(); ++i) {
                auto& r = static_cast<eng::Rect&>(*s.child(i));
                const Box& b = boxes[i];
                // A side where the picture reaches past the screen gives a negative size; it
                // becomes 0 and the strip is hidden below.
                r.width = std::max(0.0f, b.x1 - b.x0);
                r.height = std::max(0.0f, b.y1 - b.y0);
                r.x = (b.x0 + b.x1) / 2;
                r.y = (b.y0 + b.y1) / 2;
                r.isVisible = r.width > 0 && r.height > 0;
            }
        });
    }

    eng::TransitionHandle shadeFade;

    void fadeShade(float to) {
        auto shade = get("howtoshade");
        if (!shade) return;
        // Closed while still fading in: the strips turn around with the picture.
        g.engine.transitions.cancel(shadeFade);
        // Needed before a fade in, as the group starts hidden; a fade out hides it again when it
        // completes.
        shade->isVisible = true;
        shadeFade = scope.tween(*shade, {{"alpha", to}}, {.timeMs = 240, .easing = to > 0 ? ease::outQuad : ease::inQuad,
                                                          .onComplete = [this, to] {
                                                              if (to > 0) return;
                                                              if (auto s = get("howtoshade")) s->isVisible = false;
                                                          }});
    }

    void openHowTo() {
        // Buttons stay off from here until the picture has faded in, which also covers the wait
        // for its texture.
        g.state.buttonsactive = 0;
        g.state.returnTo = "mainmenu";
        // The id is kept because the later steps ask with it whether the dialog is still open.
        howtoDialog = g.openDialog("howto", scope.guard([this] { closeHowTo(); }));
        m.playClick();
        // Lets the still hidden picture hold its texture, so that the wait that follows has
        // something to wait for.
        if (auto screen = get("howtoscreen")) screen->setKeepsHiddenTextures(true);
        later(2, [](Extras& x) { x.fadeInWhenReady(); });
    }

    // Longest wait for the how-to picture before it fades in anyway (then drawn as it comes).
    static constexpr double kPictureWaitMs = 1000;

    void fadeInWhenReady() {
        eng::whenTexturesReady(g.engine.stage, scope, g.engine.clock, {get("howtoscreen")}, kPictureWaitMs, [this] {
            // The screen may have been closed during the wait; then nothing fades in.
            if (g.dialogs.contains(howtoDialog)) fadeInHowTo();
        });
    }

    void fadeInHowTo() {
        auto screen = get("howtoscreen");
        if (!screen || !g.dialogs.contains(howtoDialog)) return;
        screen->isVisible = true;
        fadeShade(1);
        // The close button appears and presses count again only once the picture stands in full.
        howtoFade = scope.tween(*screen, {{"alpha", 1}}, {.timeMs = 240, .easing = ease::outQuad, .onComplete = [this] {
                                    if (auto close = get("cancelhowto")) {
                                        close->isVisible = true;
                                        close->alpha = 1;
                                    }
                                    g.state.buttonsactive = 1;
                                }});
    }

    void closeHowTo() {
        g.state.buttonsactive = 0;
        g.state.returnTo = "nil";
        // Marked as closing now, but removed in closedHowTo, after the fade.
        g.dialogs.closing(howtoDialog);
        // Kept while it fades out; it goes once hidden.
        if (auto screen = get("howtoscreen")) screen->setKeepsHiddenTextures(false);
        later(2, [](Extras& x) { x.fadeOutHowTo(); });
    }

    void fadeOutHowTo() {
        // Closed while still fading in: the fade turns around from where it stands.
        g.engine.transitions.cancel(howtoFade);
        // The close button goes at once instead of fading, so it cannot be pressed a second time.
        if (auto close = get("cancelhowto")) {
            close->alpha = 0;
            close->isVisible = false;
        }
        auto screen = get("howtoscreen");
        fadeShade(0);
        // With no picture there is no fade to wait for, so the closing ends here; otherwise
        // buttonsactive would stay 0.
        if (!screen) {
            closedHowTo();
            return;
        }
        // Same time and easing as the shade's fade out, so picture and strips vanish as one.
        scope.tween(*screen, {{"alpha", 0}}, {.timeMs = 240, .easing = ease::inQuad, .onComplete = [this] {
                        if (auto s = get("howtoscreen")) s->isVisible = false;
                        closedHowTo();
                    }});
    }

    // Last step of closing, with or without a picture: it frees the buttons and forgets the
    // dialog.
    void closedHowTo() {
        g.state.buttonsactive = 1;
        g.dialogs.remove(howtoDialog);
        howtoDialog = 0;
    }

    // Set from openHowTo until closedHowTo; 0 while no how-to dialog is up.
    DialogStack::Id howtoDialog = 0;
    // The fade in alone, kept so that fadeOutHowTo can cancel it.
    eng::TransitionHandle howtoFade;
};

}  // namespace

void installRewardAndHowto(MainMenuScene& menu) {
    auto x = std::make_shared<Extras>(menu);
    auto* gui = menu.data.group("gui");
    // Without the "gui" group no steps are registered, and the new object is dropped on return.
    if (!gui) return;
    x->buildReward(*gui);
    x->buildHowto(*gui);

    // The scene's steps own the visit's state; installing again replaces them.
    menu.onShown["reward"] = [x] { x->startReward(); };
    // Takes a bare pointer, since the steps around it hold the object; the guard covers a call
    // that comes after it is gone.
    menu.onCreditStars = x->scope.guard([e = x.get()](int stars) { e->creditStars(stars); });
    menu.onHiding["reward"] = [x] { x->stopReward(); };
}

}  // namespace cw
