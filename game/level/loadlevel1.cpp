// The play scene's data module: the fixed frame of the screen and the tool bar, then createElements.
#include <cmath>

#include "game/level/dragon/dragon.h"
#include "game/level/level.h"
#include "game/level/magnifier/magnifier.h"
#include "game/shell/images.h"

namespace cw {
namespace {
// The sizes come from ToolBar, so the frame built here and the bar's own drag and slide work from
// the same numbers.
constexpr float kButtonW = ToolBar::kButtonW, kButtonH = ToolBar::kButtonH;
constexpr int kButtons = ToolBar::kButtons;
constexpr float kTabH = ToolBar::kTabH, kBarH = ToolBar::kBarH;
}  // namespace

// Builds the frame from the outside in, hands the pieces to createElements, then adds the dragon
// and the touch catcher. The local copies of h's values serve only this first layout. The pin
// callbacks read h again, so a changed number must be changed in both places.
void Level::loadstuff(eng::Group& sceneView, int starcounter, const std::string& nextscene) {
    const float W = h.W, H = h.H, soX = h.soX, soY = h.soY;
    // soX is the x of the screen's left edge, so a wider screen has a negative one. With soX = -40
    // and W = 480 the visible width is 480 + 80 = 560, and m = -38 starts the bar two units inside
    // that edge.
    const float m = 2 + soX;
    stage.view = sceneView.shared_from_this() ? std::static_pointer_cast<eng::Group>(sceneView.shared_from_this())
                                        : nullptr;

    auto world = std::make_shared<eng::Group>();
    auto gui = std::make_shared<eng::Group>();
    auto tab = std::make_shared<eng::Group>();
    auto bottom = std::make_shared<eng::Group>();
    auto strip = std::make_shared<eng::Group>();
    auto container = std::make_shared<eng::Container>(474 - 2 * m, 66);
    world->name = "world";
    gui->name = "gui";
    bottom->name = "gui_bottom";
    strip->name = "action_btn";
    // Filled by position, so the order must match the members of Groups. The members are only
    // references to be locked; the local pointers keep the groups alive until they are inserted
    // into the scene.
    groups = {world, gui, bottom, tab, strip, container};

    bgsound = h.audio.load("sounds/Orlin/LevelTheme.mp3");

    auto catcher = std::make_shared<eng::Rect>(W - 2 * soX, H - 2 * soY);
    catcher->x = W / 2;
    catcher->y = H / 2;
    catcher->alpha = 0.002f;
    catcher->isVisible = false;
    catcher->name = "touchfaenger";
    gfx.touchfaenger = catcher;
    stage.pins.pin(catcher, [this](eng::Rect& r) {
        r.width = h.W - 2 * h.soX;
        r.height = h.H - 2 * h.soY;
    });

    auto sky = namedImage(*world, "images/mainmenu/menusky.jpg", 570 - 2 * soX, 360 - 2 * soY);
    sky->x = W / 2;
    // The sky hangs from the screen's top edge, while the ground below is centred on H / 2; their
    // pins keep that difference.
    sky->y = soY + sky->height / 2;
    auto ground = namedImage(*world, "images/levels_gfx/level_1/ground.png", 570 - 2 * soX, 360 - 2 * soY);
    ground->x = W / 2;
    ground->y = H / 2;
    gfx.sky = sky;
    gfx.background = ground;
    stage.pins.pin(sky, [this](eng::Image& o) {
        o.width = 570 - 2 * h.soX;
        o.height = 360 - 2 * h.soY;
        o.y = h.soY + o.height / 2;
    });
    stage.pins.pin(ground, [this](eng::Image& o) {
        o.width = 570 - 2 * h.soX;
        o.height = 360 - 2 * h.soY;
    });

    auto back = namedImage(*gui, "images/levels_gfx/level_1/backbutton.png", 64, 48);
    back->anchorX = back->anchorY = 0;
    back->x = soX;
    back->y = soY;
    back->xScale = back->yScale = 0.6f;
    // Invisible until entrance() fades it in. The top left anchor keeps the scaled button, 38.4 by
    // 28.8 units, tight in the corner.
    back->alpha = 0;
    back->name = "goback";
    back->onTap = [this](eng::TapEvent& e) { return standard_tap_listener(*e.target); };
    gfx.btn_back = back;
    stage.pins.pin(back, [this](eng::Image& o) {
        o.x = h.soX;
        o.y = h.soY;
    });

    auto star = namedImage(*gui, "images/mainmenu/star_on.png", 22, 22);
    star->anchorX = 1;
    star->anchorY = 0;
    star->x = W - soX - 2;
    star->y = soY + 2;
    star->alpha = 0;
    gfx.star = star;
    stage.pins.pin(star, [this](eng::Image& o) {
        o.x = h.W - h.soX - 2;
        o.y = h.soY + 2;
    });

    // The tab with its two pulsing arrows.
    tab->name = "guitab";
    gfx.gui_arrow_tab = namedImage(*tab, "images/levels_gfx/gui_bottom_tab.png", 64, kTabH);
    auto up = namedImage(*tab, "images/levels_gfx/gui_bottom_tab_arrow_up.png", 64, kTabH);
    auto down = namedImage(*tab, "images/levels_gfx/gui_bottom_tab_arrow_down.png", 64, kTabH);
    up->isVisible = false;
    for (auto& a : {up, down}) {
        a->xScale = a->yScale = 0.9f;
        bar.arrowPulse(*a, true);
    }
    gfx.arrow_up = up;
    gfx.arrow_down = down;
    bottom->insert(tab);

    auto backing = bottom->make<eng::Rect>(474 - 2 * m, 68);
    backing->setFillColor(1, 1, 1);
    backing->alpha = 0.45f;
    backing->x = W / 2;
    backing->name = "bottomBG";
    gfx.bottomBG = backing;
    container->x = W / 2;
    bottom->insert(container);

    auto left = std::make_shared<eng::Image>("images/levels_gfx/gui_bottom_left2.png", 20, 73);
    auto mid = std::make_shared<eng::Image>("images/levels_gfx/gui_bottom_mid2.png", 440 - 2 * m, 73);
    auto right = std::make_shared<eng::Image>("images/levels_gfx/gui_bottom_right2.png", 20, 73);
    // The three pieces join without a gap. With m = 2 the left one covers 2 to 22, the middle one
    // (436 wide, centred on 240) 22 to 458 and the right one 458 to 478.
    left->x = 10 + m;
    mid->x = 20 + m + mid->width / 2;
    right->x = 20 + m + mid->width + 10;
    bottom->insert(mid);
    bottom->insert(left);
    bottom->insert(right);
    gfx.bottomGui_left = left;
    gfx.bottomGui_mid = mid;
    gfx.bottomGui_right = right;

    // 36.5 is half the frame's height of 73, so its lower edge meets the screen's: with H = 320
    // and soY = 0 the centre is at 283.5.
    bottom->y = H - soY - 36.5f;
    tab->x = soX + 36;
    tab->y = -44;
    // The bar's frame spans the screen's width, whichever it is.
    stage.pins.pin(bottom, [this, backing = Ref<eng::Rect>(backing), container = Ref<eng::Container>(container),
                      left = Ref<eng::Image>(left), mid = Ref<eng::Image>(mid), right = Ref<eng::Image>(right),
                      tab = Ref<eng::Group>(tab)](eng::Group& frame) {
        // Works out m afresh from the current soX; the name m is taken below by the middle piece.
        // The pieces are captured as references, so the pin does not keep them alive, and one that
        // is gone is skipped.
        const float margin = 2 + h.soX;
        if (auto c = container.lock()) c->width = 474 - 2 * margin;
        if (auto b = backing.lock()) b->width = 474 - 2 * margin;
        if (auto l = left.lock()) l->x = 10 + margin;
        if (auto m = mid.lock()) {
            m->width = 440 - 2 * margin;
            m->x = 20 + margin + m->width / 2;
            if (auto r = right.lock()) r->x = 20 + margin + m->width + 10;
        }
        // Without the tab the frame is placed as if the bar were up.
        auto t = tab.lock();
        if (t) t->x = h.soX + 36;
        // A bar slid down stays down.
        frame.y = h.H - h.soY - 36.5f + (!t || bar.isOnScreen ? 0.0f : kBarH - kTabH);
    });

    for (int n = 1; n <= kButtons; ++n) {
        auto b = strip->make<eng::Group>();
        b->name = "actionbutton" + std::to_string(n);
        auto img = b->make<eng::Image>("images/levels_gfx/actionbuttons1/btn_action_" + std::to_string(n) + ".png",
                                       kButtonW, kButtonH);
        // Parked one button height too low; entrance() raises the buttons to 0 one after another.
        b->y = kButtonH;
        // The container sits at W / 2 and the strip inside it, hence the subtraction of half the
        // width. With W = 480 and soX = 0 button 1 gets 32 - 240 + 6 = -202, which is 38 on the
        // screen.
        stage.pins.pin(b, [this, n](eng::Group& o) { o.x = 32 + h.soX + kButtonW * float(n - 1) - h.W / 2 + 6; });
        // The plain pointer is deliberate: a shared one held by the button's own handler would
        // keep the button alive for good.
        b->onTap = [this, g = b.get()](eng::TapEvent&) { return selection.AB_tap_listener(*g); };
        // Both lists grow together, and deletestuff relies on a button and its image having the
        // same index.
        actionbuttons.push_back(b);
        ab_images.push_back(img);
    }
    container->insert(strip);
    strip->onTouch = [this](eng::TouchEvent& e) { return bar.actionBTN_group_listener(e); };
    // A finger on the bar beside the buttons (a button not risen yet, the bar's ends) drags the strip
    // too: otherwise it would reach the draw area beneath and drag the tool along the bar.
    backing->onTouch = [this](eng::TouchEvent& e) {
        // Only a new touch goes on to the bar. Later phases are claimed just when the finger
        // started on the backing, so one that slid in from elsewhere is not swallowed.
        if (e.phase != eng::TouchPhase::Began) return e.startedOn == e.target;
        // The tool lying on the bar keeps its fingers, as the strip lets them through to it.
        if (selection.currenttool != 5 && selection.pointOnTool(e.x, e.y)) return false;
        // Reached by a new finger clear of the tool, and with tool 5 in hand by every new finger
        // on the backing.
        return bar.actionBTN_group_listener(e);
    };
    tab->onTouch = [this](eng::TouchEvent& e) { return BubbleListener(e); };
    gui->insert(bottom);

    sceneView.insert(world);
    sceneView.insert(gui);

    createElements(kButtons, *strip, sceneView, starcounter, *star, *ground, *gui, *catcher, *back, *left, *mid,
                   *right, nextscene);
    installDragon();

    // Inserted after createElements and installDragon so that it lies above whatever they add to
    // the gui. Its handler claims every phase, and the focus ties a finger to it until that finger
    // lifts or is cancelled.
    gui->insert(catcher);
    catcher->onTouch = [this](eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Began) h.engine.touch.setFocus(e.target, e.id);
        else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled)
            h.engine.touch.setFocus(nullptr, e.id);
        return true;
    };
}

void Level::entrance() {
    h.blendoutLoadingScreen();
    if (h.musicon == 1) {
        // Silenced before the music starts, so the fade over 1200 ms rises from nothing instead of
        // following a loud first moment.
        h.audio.setVolume(0, 2);
        eng::PlayOptions o;
        o.channel = 2;
        o.loops = -1;
        // Recorded only if the music really started, since deletestuff stops whatever channel is
        // noted here.
        if (h.audio.play(bgsound, o)) soundplay = 2;
        h.audio.fade(2, 1200, 1);
    }
    // Button 1 starts at 2250 ms and button 2 at 2500 ms. Each rise takes 500 ms, so neighbours
    // overlap by half.
    for (size_t i = 0; i < actionbuttons.size(); ++i)
        if (auto b = actionbuttons[i].lock())
            tween(*b, {{"y", 0}}, {.timeMs = 500, .delayMs = 2000 + 250.0 * double(i + 1),
                                   .easing = eng::easing::outBounce});
    if (auto b = gfx.btn_back.lock()) tween(*b, {{"alpha", 1}}, {.timeMs = 400, .delayMs = 2600});
    // The hand fades in, slides to a tenth of the width and fades out, done about 6660 ms after
    // the entrance began. Each step locks the reference again because the hand may have been
    // removed in between.
    timer(4500, [this] {
        auto hand = al_gfx.helperhand2.lock();
        if (!hand) return;
        hand->toFront();
        tween(*hand, {{"alpha", 1}}, {.timeMs = 280, .easing = eng::easing::inQuad, .onComplete = [this] {
            auto hd = al_gfx.helperhand2.lock();
            if (!hd) return;
            tween(*hd, {{"x", 0.1f * h.W}}, {.timeMs = 1600, .easing = eng::easing::inQuad, .onComplete = [this] {
                if (auto hh = al_gfx.helperhand2.lock())
                    tween(*hh, {{"alpha", 0}}, {.timeMs = 280, .easing = eng::easing::outQuad, .onComplete = [this] {
                        // Shown once a level: its picture need not stay.
                        if (auto gone = al_gfx.helperhand2.lock()) gone->setKeepsHiddenTextures(false);
                    }});
            }});
        }});
    });
}

void Level::relayout() {
    // The pins go first, so the bar adjusts its strip to a frame already in its new place.
    stage.pins.apply();
    bar.relayout();
    // The digits have no pin here and are moved by hand: with W = 480 and no offsets to (451.2,
    // 14).
    if (auto tg = textgroup.lock()) {
        tg->x = 0.94f * h.W - h.soX;
        tg->y = h.soY + 14;
    }
}

// ---- the shared touch dispatcher and the two level buttons ----

bool Level::BubbleListener(eng::TouchEvent& e) {
    // False lets the touch pass on while a tool is in use. Further down even an ignored touch
    // returns true, so it cannot reach what lies beneath.
    if (selection.toolinuse) return false;
    if (e.phase == eng::TouchPhase::Began) {
        if (h.buttonsactive != 1 || bar.stripdragging || !e.target) return true;
        h.engine.touch.setFocus(e.target, e.id);
        // Remembers which finger took the lock, so lifting another one does not release it.
        bubbleTouch = e.id;
        h.buttonsactive = 0;
        const std::string& name = e.target->name;
        if (name == "bonusstar") {
            auto s = al_gfx.bonusstar.lock();
            if (s && meters.bonusstarTouchable && s->isVisible) {
                play("starfly", 6);
                meters.movestar();
            }
        } else if (name == "guitab") {
            bar.toggletoolbar();
        } else if (name == "bug") {
            // A bug already found is still fading out: it counts once.
            if (magnifier && magnifier->isActive(*e.target)) magnifier->removethisbug(*e.target);
        } else {
            // Any other name counts as a wash bubble, so a new kind of object wired to this
            // listener needs its own branch above.
            tools.brush.popBubble(*e.target);
        }
    } else if ((e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) && bubbleTouch == e.id) {
        bubbleTouch = -1;
        h.engine.touch.setFocus(nullptr, e.id);
        // The lock outlasts the finger by 100 ms, so a tap arriving with the same lift is still
        // ignored by standard_tap_listener.
        timer(100, [this] { h.buttonsactive = 1; });
    }
    return true;
}


bool Level::standard_tap_listener(eng::DisplayObject& button) {
    if (h.buttonsactive != 1 || selection.toolinuse || aquariumactive()) return true;
    if (button.name == "goback") {
        meters.hideBonusStar();
        h.blendinLoadingScreen("mainmenu");
        // Loops that check this flag, such as the bugs' wandering, finish their current move and
        // do not start another.
        stage.safecheck = false;
        h.audio.fade(2, 1200, 0);
        play("click", 3);
    } else if (button.name == "goforward") {
        // While this stays 0, a second tap stops at the check above and cannot send the car out
        // twice.
        h.buttonsactive = 0;
        h.SpecialActionActive = true;
        meters.hideBonusStar();
        movecaroutnow();
        play("click", 3);
    }
    return true;
}

void Level::deletestuff() {
    deleteElements();
    for (auto it = actionbuttons.rbegin(); it != actionbuttons.rend(); ++it) {
        // Turns the reverse iterator into an index: with three buttons the distance to rend runs
        // 3, 2, 1, so i runs 2, 1, 0.
        size_t i = size_t(actionbuttons.rend() - it - 1);
        if (auto img = ab_images[i].lock()) img->removeSelf();
        if (auto b = it->lock()) b->removeSelf();
    }
    actionbuttons.clear();
    ab_images.clear();
    // The music is stopped before its sound is unloaded below; 0 means none was started.
    if (soundplay) h.audio.stop(soundplay);
    soundplay = 0;
    // The range takes in the magnifier's channels 28 and 29 but not 3 and 6, where the click and
    // the star's flight play.
    stopChannels(10, 32);
    h.audio.unload(bgsound);
    for (auto* r : {&gfx.sky, &gfx.background, &gfx.btn_back, &gfx.star, &gfx.bottomGui_left, &gfx.bottomGui_mid,
                    &gfx.bottomGui_right, &gfx.gui_arrow_tab, &gfx.arrow_up, &gfx.arrow_down})
        if (auto p = r->lock()) p->removeSelf();
    for (auto* r : {&gfx.bottomBG, &gfx.touchfaenger})
        if (auto p = r->lock()) p->removeSelf();
    if (auto c = groups.gui_bottom_container.lock()) c->removeSelf();
    // Inner groups go before the ones that hold them: strip, tab, bar, gui, and the world last.
    for (auto* g : {&groups.action_btn, &groups.gui_tab, &groups.gui_bottom, &groups.gui, &groups.world})
        if (auto p = g->lock()) p->removeSelf();
}

}  // namespace cw
