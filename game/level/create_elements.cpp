// createElements: the car, its dirt, the tools, their effect layers, sounds and scenery, in set-up order.
#include <cstdio>

#include "game/level/aquarium/aquarium.h"
#include "game/level/level.h"
#include "game/level/shows/shows.h"
#include "game/shell/images.h"
#include "game/shell/language_image.h"

namespace cw {
// Runs once per level, and the order of the steps matters. Star effects come before the car
// because they create the water fills that the dirt step moves into the car; the car comes before
// the tool effects, which measure its tires; the soot comes before the splats and is raised again
// at the end. Many later steps look objects up through references and quietly skip what isn't
// there, so a step moved too early tends to lose a part without an error.
void Level::createElements(int numButtons, eng::Group& strip, eng::Group& sceneView, int starcount, eng::Image& star,
                           eng::Image& background, eng::Group& gui, eng::Rect& catcher, eng::Image& btn_back,
                           eng::Image& r1, eng::Image& r2, eng::Image& r3, const std::string& name) {
    // 1. References and the level's containers (the run-time state starts fresh with each Level).
    bottomgroup = std::static_pointer_cast<eng::Group>(strip.shared_from_this());
    // shared_from_this needs an object already owned by a shared_ptr, so the caller can't pass
    // display objects that live on the stack. The cast is unchecked and relies on the parameter
    // type.
    starimg = std::static_pointer_cast<eng::Image>(star.shared_from_this());
    groundimg = std::static_pointer_cast<eng::Image>(background.shared_from_this());
    guigroup = std::static_pointer_cast<eng::Group>(gui.shared_from_this());
    touchfaenger = std::static_pointer_cast<eng::Rect>(catcher.shared_from_this());
    backbutton = std::static_pointer_cast<eng::Image>(btn_back.shared_from_this());
    rahmen1 = std::static_pointer_cast<eng::Image>(r1.shared_from_this());
    rahmen2 = std::static_pointer_cast<eng::Image>(r2.shared_from_this());
    rahmen3 = std::static_pointer_cast<eng::Image>(r3.shared_from_this());
    meters.starcountnumbertopright = starcount;
    levelname = name;
    h.lastlevel = h.objectnumber;
    // A view set earlier is kept. It has to be in place before buildStarEffects, which puts the
    // bonus star group into stage.view rather than into sceneView.
    if (!stage.view) stage.view = std::static_pointer_cast<eng::Group>(sceneView.shared_from_this());
    const float W = h.W, H = h.H, soX = h.soX, soY = h.soY;

    // 2. Sounds and channel volumes.
    loadSounds();

    // 3. Scenery, then the ground above the clouds.
    scenery.buildScenery(sceneView);
    sceneView.insert(background.shared_from_this());

    // 4. Star effects, the bonus star, shimmer layers, the selection marker, the meters.
    buildStarEffects(strip);
    (void)numButtons;

    // 5. The car and the butterfly.
    rig.buildCar(sceneView);
    scenery.buildButterfly(sceneView);

    // 6. Dirt and water.
    rig.buildDirtAndWater();
    // The two water fills had no parent when they were made, and al_gfx doesn't keep them alive.
    // Now that the water group holds them this list can let go; clearing it before
    // buildDirtAndWater would destroy them.
    keepAlive_.clear();

    // 7. The star total, the move-out button, the soot layer.
    if (h.createBitMapFont) {
        // The font hook may be unset or may return null, and then textgroup stays empty and the
        // fades of the star total are skipped. Otherwise the text starts at alpha 0 and
        // moveobjectonscreen fades it in.
        auto tg = h.createBitMapFont();
        if (tg) {
            sceneView.insert(tg);
            tg->alpha = 0;
            textgroup = tg;
        }
    }
    meters.countupnowPrint();
    auto mo = namedImage(sceneView,
                         languageImage(h.engine.stage.images(), "images/levels_gfx/moveoutbutton", h.language, "_en"),
                         64, 64, 0);
    // With W = 480 and soX = -40 this gives 441.6 + 40 = 481.6: a negative soX moves the button
    // outwards with the screen edge. The pin below repeats the same formula with current values,
    // so the two must be changed together.
    mo->x = 0.92f * W - soX;
    mo->y = 0.2f * H + soY;
    mo->xScale = mo->yScale = 0.8f;
    mo->name = "goforward";
    mo->onTap = [this](eng::TapEvent& e) { return standard_tap_listener(*e.target); };
    al_gfx.moveoutbutton = mo;
    stage.pins.pin(mo, [this](eng::Image& o) {
        o.x = 0.92f * h.W - h.soX;
        o.y = 0.2f * h.H + h.soY;
    });
    // The soot belongs to the dirt group, so it is cut to the car's mask and travels with the car.
    if (auto dg = al_groups.dirtgroup.lock()) {
        auto soot = namedImage(*dg, "images/tools/effects/dragondirt1.png", 570, 360, 0);
        al_gfx.Dragon_dirt1 = soot;
    }

    // 8. Draw area, effect layers, tire spray, falling-water circle, selection burst.
    buildToolEffects(sceneView);

    // 9. Splats and their emitters (the aquarium, confetti and balloons come with the special shows).
    rig.buildSplats(sceneView);

    // 10. The ten tools, then the tool-7 drops into the dirt; the GUI to the front.
    tools.build(sceneView);
    // The drops need the tools to exist, so this follows tools.build.
    tools.drip.buildDrops();
    gui.toFront();

    // 11. Helper hand, shimmer fills, start-up timers, bonus-star group, drive-in, per-frame pass.
    auto hand = namedImage(gui, "images/helphand2.png", 128, 128, 0);
    hand->anchorX = 0.15f;
    hand->anchorY = 0.85f;
    hand->xScale = hand->yScale = 0.5f;
    hand->x = 0.86f * W;
    hand->y = 0.8f * H - soY;
    al_gfx.helperhand2 = hand;
    // Only y is pinned; x keeps the value worked out from W during set-up.
    stage.pins.pin(hand, [this](eng::Image& o) { o.y = 0.8f * h.H - h.soY; });
    for (auto [r, file] : {std::pair{al_gfx.water1, "images/tools/effects/water-fill.png"},
                           std::pair{al_gfx.water2, "images/tools/effects/water-fill2.png"}}) {
        // The rectangles were made without a picture in buildStarEffects. If they never reached
        // the water group they are gone by now, and the lock skips them.
        if (auto w = r.lock()) {
            w->fill = eng::Paint::imageFill(file);
            w->fill.scaleX = w->fill.scaleY = 0.25f;
            w->fill.wrapX = eng::Wrap::Repeat;
            w->fill.wrapY = eng::Wrap::MirroredRepeat;
        }
    }
    tools.setPictures();
    startupTimers();
    if (auto eg = effectgroup.lock()) eg->toFront();
    al_gfx.magicdustbomb = emitter(gui, "startouch.json");
    if (auto bg = meters.bonusstargroup.lock()) sceneView.insert(bg);
    // The drive-in needs the car and both tire groups. Without them it doesn't start, and neither
    // do the steps that hang on it, such as enabling the buttons and fading in the star.
    if (auto c = al_groups.objgroup.lock()) {
        auto t1 = al_groups.tiregroup1.lock(), t2 = al_groups.tiregroup2.lock();
        if (t1 && t2) moveobjectonscreen(*c, *t1, *t2, star);
    }
    // The drive-in waits 2000 ms and then lasts 2000 ms, so the bonus star is due just as the car
    // comes to a stop.
    timer(4000, [this] { meters.createandshowbonusstar(); });
    // The id is kept so that deleteElements can remove the listener, and the liveness ties it to
    // this level as well, since the lambda holds a bare this pointer.
    runtimelistenerId = h.engine.frameListeners.add([this](double now) { tools.runtimelistener(now); }, this,
                                                    eng::Liveness(alive_));

    // 12. The special shows' layers go here; the butterfly rests; soot on top; the completion check.
    auto above = sceneView.make<eng::Group>();
    // Made after the car, tools and effects, so the group starts out above them in the scene. The
    // move-out button and the bonus star group are raised over it again below.
    above->name = "aboveall";
    al_groups.aboveall = above;
    installAquarium();
    installShows();
    scenery.butterflyRest();
    // The splats joined the dirt group after the soot, so without this call they would be drawn
    // over it.
    if (auto s = al_gfx.Dragon_dirt1.lock()) s->toFront();
    mo->toFront();
    if (auto bg = meters.bonusstargroup.lock()) bg->toFront();
    runtimestarcheckId = h.engine.frameListeners.add([this](double now) { runtimestarcheck(now); }, this,
                                                     eng::Liveness(alive_));
}

// Fills stage.al_sounds under fixed keys, so the rest of the level plays a sound by its role and
// needn't know which file was chosen. deleteElements unloads whatever is stored here, so a new
// sound only has to go through load to be released.
void Level::loadSounds() {
    const std::string dir = "sounds/Orlin/";
    auto load = [&](const std::string& key, const std::string& file) { stage.al_sounds[key] = h.audio.load(dir + file); };
    load("click", "buttonclick.mp3");
    load("actionbuttonclick", "actionbutton.mp3");
    load("plop", "bubble_03.mp3");
    load("starfly", "star_01.mp3");
    load("starsound", "star_reward_01.mp3");
    load("hartdirt", "spray_03.mp3");
    for (int i = 1; i <= 8; ++i) load("action" + std::to_string(i), "action" + std::to_string(i) + ".mp3");
    load("action9", "powerdryer_01.mp3");
    load("action10", "action10.mp3");
    for (int i = 11; i <= 14; ++i) load("action" + std::to_string(i), "action" + std::to_string(i) + ".mp3");
    // One draw decides three sounds: a 1 gives the first cheering, the first alien bug and the
    // first poof together, and the variants never mix.
    const int pick = rnd(1, 2);
    load("action15", pick == 1 ? "KidsCheering_01.mp3" : "KidsCheering_02.mp3");
    load("action3hart", "action3_hart.mp3");
    load("alienbug", pick == 1 ? "alienbug1.mp3" : "alienbug2.mp3");
    load("alienpoof", pick == 1 ? "dirtdevil_poof_01.mp3" : "dirtdevil_poof_02.mp3");
    load("firebreath", "dragon2.mp3");
    const CarSound cs = carsound(h.objectnumber);
    load("carsound", "cars/engine_" + std::to_string(cs.engine) + ".mp3");
    load("carhorn", "cars/horn_" + std::to_string(cs.horn) + ".mp3");

    // Order matters here, because a later call overrides an earlier one. The loop puts channels 3
    // to 31 at full volume, then 11 and 3 are lowered, and channel 25, the engine, ends at the
    // volume of the current car.
    for (int c = 3; c <= 31; ++c) h.audio.setVolume(1, c);
    h.audio.setVolume(1, 25);
    h.audio.setVolume(0.5f, 11);
    h.audio.setVolume(0.3f, 3);
    h.audio.setVolume(cs.volume25, 25);
}

// Besides the star effects this prepares the two water fills and the star row on each tool button.
// It needs stage.view and guigroup to be set, and the strip must already hold its buttons.
void Level::buildStarEffects(eng::Group& strip) {
    const float W = h.W;
    auto bg = std::make_shared<eng::Group>();
    bg->name = "bonusstargroup";
    meters.bonusstargroup = bg;
    if (stage.view) stage.view->insert(bg);  // brought to the front at the end of the set-up
    al_gfx.magicdustparticles = emitter(*bg, "sternchen.json");
    al_gfx.starglitter = emitter(*bg, "starglitter.json");
    auto bs = namedImage(*bg, "images/mainmenu/star1.png", 64, 64);
    bs->name = "bonusstar";
    // Hidden until the bonus star is due; createElements starts a timer for that.
    bs->isVisible = false;
    bs->onTouch = [this](eng::TouchEvent& e) { return BubbleListener(e); };
    al_gfx.bonusstar = bs;
    if (auto gui = guigroup.lock()) al_gfx.staremitter1 = emitter(*gui, "staremitter1.json");
    if (auto gui = guigroup.lock()) al_gfx.staremitter2 = emitter(*gui, "staremitter2.json");

    // The two fills wobble in opposite directions, 15 and -15, and one darkens by multiplying
    // while the other brightens by adding. Both start at alpha 0 and get their pictures near the
    // end of createElements.
    auto w1 = std::make_shared<eng::Rect>(512, 512);
    w1->filter = {eng::FilterKind::Wobble, 15};
    w1->blendMode = eng::BlendMode::Multiply;
    w1->alpha = 0;
    w1->name = "water1";
    auto w2 = std::make_shared<eng::Rect>(512, 512);
    w2->filter = {eng::FilterKind::Wobble, -15};
    w2->blendMode = eng::BlendMode::Add;
    w2->alpha = 0;
    w2->name = "water2";
    al_gfx.water1 = w1;
    al_gfx.water2 = w2;
    // Nothing else owns the rectangles yet. Without these two entries they would be destroyed when
    // this method returns.
    keepAlive_.push_back(w1);
    keepAlive_.push_back(w2);

    auto buttons = strip.children();
    // The loop stops at the shorter of the two lists, so extra buttons get no meter and extra
    // meters stay without stars. Each child of the strip reached here must really be a Group,
    // because the cast doesn't check.
    for (size_t n = 0; n < buttons.size() && n < meters.toolstars.size(); ++n) {
        auto b = std::static_pointer_cast<eng::Group>(buttons[n]);
        ToolMeter& meter = meters.toolstars[n];
        for (int k = 0; k < 5; ++k) {
            auto s = namedImage(*b, "images/levels_gfx/level_1/star_on.png", 11, 11);
            // Five stars, each 11 wide, sit edge to edge around the button's centre: k = 0 gives
            // -22, k = 2 gives 0 and k = 4 gives 22.
            s->x = -22.0f + 11.0f * float(k);
            s->y = 26;
            // The first ten buttons show their stars faint and grey, as not yet earned. Later
            // buttons get stars too, so their meter has valid references, but these stay hidden.
            if (n < 10) {
                s->filter = {eng::FilterKind::Greyscale, 0};
                s->alpha = 0.3f;
            } else {
                s->alpha = 0;
                s->isVisible = false;
            }
            meter.stars[size_t(k)] = s;
        }
        auto backg = std::make_shared<eng::Group>();
        backg->name = "backgroup";
        // Index 0 puts the group behind everything already in the button. For the first button it
        // also carries the selector smoke, which therefore shows behind the button's picture.
        b->insertAt(0, backg);
        if (n == 0) {
            auto sel = emitter(*backg, "lab_smoke.json");
            sel->y = -1;
            sel->start();
            al_gfx.btn_selector = sel;
        }
    }
    (void)W;
}

// Must run after buildCar, since the tire helpers are sized from the tires.
void Level::buildToolEffects(eng::Group& sceneView) {
    const float W = h.W, H = h.H, soX = h.soX, soY = h.soY;
    // With W = 480 and soX = -40 the width is 560, so the area also covers the strips beyond the
    // content on both sides. It goes to index 0, behind the rest of the scene, and gets its touch
    // listener later, in startupTimers.
    auto draw = std::make_shared<eng::Rect>(W - 2 * soX, H - 2 * soY);
    draw->x = W / 2;
    draw->y = H / 2;
    draw->alpha = 0.05f;
    draw->name = "drawbg";
    sceneView.insertAt(0, draw);
    al_gfx.drawbg = draw;
    stage.pins.pin(draw, [this](eng::Rect& r) {
        r.width = h.W - 2 * h.soX;
        r.height = h.H - 2 * h.soY;
    });

    auto eg = sceneView.make<eng::Group>();
    eg->name = "effectgroup";
    effectgroup = eg;
    for (size_t i = 0; i < effectlayers.size(); ++i) {
        auto l = eg->make<eng::Group>();
        // Names count from 1 and the array from 0: effectlayers[2] below is the layer named
        // effectlayer3.
        l->name = "effectlayer" + std::to_string(i + 1);
        effectlayers[i] = l;
    }
    auto l3 = effectlayers[2].lock();
    al_gfx.tiredirtemitter_left = emitter(*l3, "tirewash.json");
    al_gfx.tiredirtemitter_right = emitter(*l3, "tirewash.json");
    auto t1 = al_groups.tiregroup1.lock();
    auto t2 = al_groups.tiregroup2.lock();
    auto helper = [&](eng::Group* tire) {
        // The radius is a quarter of the tire's width, so a tire 80 wide gives a circle 40 across,
        // and a missing tire gives a radius of 25. The circles have no useful place yet;
        // moveobjectonscreen sets them onto the tires once the car has arrived.
        auto c = l3->make<eng::Circle>(0.25f * (tire ? tire->contentWidth() : 100));
        c->alpha = 0;
        return c;
    };
    al_gfx.tirehelper1 = helper(t1.get());
    al_gfx.tirehelper2 = helper(t2.get());
    al_gfx.tirehelper1->name = "tirehelper1";
    al_gfx.tirehelper2->name = "tirehelper2";

    auto co = sceneView.make<eng::Circle>(24);
    co->alpha = 0;
    co->name = "CO_circle_1";
    al_gfx.CO_circle_1 = co;
    al_gfx.starburst = emitter(sceneView, "starburst.json");
}

// These times overlap the drive-in. The first tool starts fading in at 2500 ms and the touch
// listeners are attached when that ends, at about 2880 ms, while the car keeps rolling until 4000
// ms.
void Level::startupTimers() {
    timer(2000, [this] { selectorTurn(); });
    timer(2450, [this] {
        if (auto t = toolgroups[0].lock()) t->toFront();
        if (auto b = meters.bonusstargroup.lock()) b->toFront();
    });
    timer(2500, [this] {
        auto t = toolgroups[0].lock();
        // Without the first tool group the fade doesn't start, and the car and the draw area never
        // get the touch listeners that its completion sets.
        if (!t) return;
        tween(*t, {{"alpha", 1}}, {.timeMs = 380, .easing = eng::easing::outQuad, .tag = "toolblend",
                                   .onComplete = [this] {
                                       if (auto t1 = toolgroups[0].lock()) t1->toFront();
                                       if (auto b = meters.bonusstargroup.lock()) b->toFront();
                                       if (auto c = al_groups.objgroup.lock())
                                           c->onTouch = [this](eng::TouchEvent& e) { return selection.object_touch_listener(e); };
                                       if (auto d = al_gfx.drawbg.lock())
                                           d->onTouch = [this](eng::TouchEvent& e) { return selection.drawbg_touch_listener(e); };
                                   }});
    });
}

// Turns the selector once in 32 seconds and then calls itself again for the next turn.
void Level::selectorTurn() {
    auto sel = al_gfx.btn_selector.lock();
    if (!sel) return;
    tween(*sel, {{"rotation", 360}}, {.timeMs = 32000, .onComplete = [this] {
        auto s = al_gfx.btn_selector.lock();
        if (!s) return;
        // The tween aims at the absolute angle 360, so the angle has to go back to 0, which looks
        // the same; otherwise the next turn would have no way to go.
        s->rotation = 0;
        // A hidden selector or a cleared safecheck ends the chain, and nothing in this method
        // starts it again later.
        if (s->isVisible && stage.safecheck) selectorTurn();
    }});
}

}  // namespace cw
