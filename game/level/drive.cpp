// The drive-in, the completion check, the move-out button, the drive-out and the teardown.
#include "game/level/level.h"
#include "game/level/dragon/dragon.h"
#include "game/level/shows/shows.h"

namespace cw {

// Sets the stacking order and then starts the whole drive-in at once. Car, shadow, tires and fumes
// share one set of timings, a 2000 ms wait and a 2000 ms move, so they stay together although they
// are separate tweens. A change of delay, duration or easing for one of them has to go through the
// shared parameters.
void Level::moveobjectonscreen(eng::Group& carg, eng::Group& tire1, eng::Group& tire2, eng::Image& star) {
    eng::Bounds sb = star.contentBounds();
    // The middle of the star in content coordinates: edges at 400 and 440 give 420. The emitter
    // further down is placed from it.
    meters.starposX = (sb.xMin + sb.xMax) / 2;
    meters.starposY = (sb.yMin + sb.yMax) / 2;
    // The shadow is raised before the car so that it ends up beneath it.
    if (auto s = al_gfx.carshadow.lock()) s->toFront();
    carg.toFront();
    if (auto b = meters.bonusstargroup.lock()) b->toFront();

    const eng::TransitionParams in{.timeMs = 2000, .delayMs = 2000, .easing = eng::easing::outQuad};
    auto tireIn = in;
    tireIn.tag = "tire";
    // The rotation is relative: 900 degrees are two and a half turns, added to whatever angle the
    // tire has.
    tweenBy(tire1, {{"rotation", 900}}, tireIn);
    tweenBy(tire2, {{"rotation", 900}}, tireIn);
    // Two things wait for the end of this tween: the fumes stop, and the tire helpers are put in
    // place. If the fumes are gone, neither happens.
    if (auto f = al_gfx.carfumes.lock()) {
        auto p = in;
        p.onComplete = [this] {
            if (auto fu = al_gfx.carfumes.lock()) fu->stop();
            auto place = [](eng::Circle* c, eng::Group* tire) {
                if (!c || !tire) return;
                // Tire and circle have different parents, so the tire's centre goes through
                // content coordinates into those of the circle's parent. The circle then sits a
                // fifth of its height lower, 8 units for a height of 40.
                eng::Vec2 p = tire->localToContent(0, 0);
                if (auto* parent = c->parent()) p = parent->contentToLocal(p.x, p.y);
                c->x = p.x;
                c->y = p.y + 0.2f * c->height;
            };
            place(al_gfx.tirehelper1.lock().get(), al_groups.tiregroup1.lock().get());
            place(al_gfx.tirehelper2.lock().get(), al_groups.tiregroup2.lock().get());
        };
        tween(*f, {{"x", 0.2f * h.W}}, p);
    }
    if (auto s = al_gfx.carshadow.lock()) tween(*s, {{"x", 0.5f * h.W}}, in);
    auto carIn = in;
    // Buttons stay disabled until the car's own move has finished, about 4 seconds after this
    // call.
    carIn.onComplete = [this] { h.buttonsactive = 1; };
    tween(carg, {{"x", 0.5f * h.W}}, carIn);

    // Starts together with the car's move and ends at 2600 ms, well before the car stands.
    const eng::TransitionParams fade{.timeMs = 600, .delayMs = 2000, .easing = eng::easing::inQuad};
    if (auto tg = textgroup.lock()) tween(*tg, {{"alpha", 1}}, fade);
    tween(star, {{"alpha", 1}}, fade);

    if (auto e = al_gfx.staremitter2.lock()) {
        if (auto* parent = star.parent()) {
            // The emitter was made in the GUI group and moves to the star's parent here, so its
            // position must be worked out in that parent's coordinates. The star is raised
            // afterwards and so stays above its emitter.
            parent->insert(std::static_pointer_cast<eng::DisplayObject>(e));
            eng::Vec2 p = parent->contentToLocal(meters.starposX, meters.starposY);
            e->x = p.x;
            e->y = p.y;
        }
    }
    star.toFront();
    if (auto eg = effectgroup.lock()) eg->toFront();
    if (auto gui = guigroup.lock()) gui->toFront();
    if (auto b = meters.bonusstargroup.lock()) b->toFront();

    timer(500, [this] {
        play("carsound", 25, 0, 2000);
        // Not heard again before the drive out, which has it decoded again well before it plays.
        if (auto it = stage.al_sounds.find("carsound"); it != stage.al_sounds.end()) h.audio.release(it->second);
    });
}

// Called every frame, but delayit holds it back so that the stars are counted only about every 150
// ms. When 46 or more are lit the flag stays set, so the button is faded in and its pulsing
// started only once.
void Level::runtimestarcheck(double) {
    if (!delayit) {
        delayit = true;
        if (meters.litMeterStars() >= 46) {
            if (auto mo = al_gfx.moveoutbutton.lock())
                tween(*mo, {{"alpha", 1}}, {.timeMs = 550, .delayMs = 2, .tag = "movevisible"});
            grow();
        } else {
            timer(150, [this] { delayit = false; });
        }
    }
    // The spray sound of stubborn dirt joins here with the oil shower.
}

// Together with getsmall this makes the button pulse: each starts the other when its 3 second
// tween ends. The first run grows it from the 0.8 of the set-up to 1, and after that it swings
// between 0.9 and 1. The chain ends when the button no longer exists.
void Level::grow() {
    if (auto mo = al_gfx.moveoutbutton.lock())
        tween(*mo, {{"xScale", 1}, {"yScale", 1}},
              {.timeMs = 3000, .delayMs = 2, .easing = eng::easing::inOutQuad, .onComplete = [this] { getsmall(); }});
}

void Level::getsmall() {
    if (auto mo = al_gfx.moveoutbutton.lock())
        tween(*mo, {{"xScale", 0.9f}, {"yScale", 0.9f}},
              {.timeMs = 3000, .delayMs = 2, .easing = eng::easing::inOutQuad, .onComplete = [this] { grow(); }});
}

// First locks out input, then plays the exit as a set of timers. The timers inside the 220 ms
// block count from its start, so after the tap the horn sounds at about 520 and 820 ms, the fumes
// start at 620, engine and car start at 720, and the car has left at about 2720.
void Level::movecaroutnow() {
    // d is the full visible width. With W = 480 and soX = -40 it is 560, so the car goes from 240
    // to 800, while the right edge of the screen is at 520.
    const float W = h.W, d = h.W - 2 * h.soX;
    if (auto c = touchfaenger.lock()) c->isVisible = true;
    h.buttonsactive = 0;
    bar.stripdragging = true;
    selection.movingallowed = false;
    for (size_t k = 0; k < toolgroups.size(); ++k)
        if (auto g = toolgroups[k].lock()) {
            g->alpha = 0;
            // The groups are indexed from 0 and the tools numbered from 1, hence the added 1.
            tools.tool(int(k) + 1)->isActive = false;
        }
    // The fade-in of the button may still be running. Left alone, it would pull alpha towards 1
    // against the fade-out that follows.
    h.engine.transitions.cancelTag("movevisible");
    // The engine sound was released after the drive-in. Preparing it here leaves 220 + 500 = 720
    // ms before it has to play.
    if (auto it = stage.al_sounds.find("carsound"); it != stage.al_sounds.end()) h.audio.prepare(it->second);
    if (auto mo = al_gfx.moveoutbutton.lock())
        tween(*mo, {{"alpha", 0}}, {.timeMs = 220, .onComplete = [this] {
            if (auto m = al_gfx.moveoutbutton.lock()) m->isVisible = false;
        }});
    if (auto s = bottomgroup.lock()) tween(*s, {{"alpha", 0}}, {.timeMs = 550});
    if (auto b = backbutton.lock()) tween(*b, {{"alpha", 0}}, {.timeMs = 550});

    timer(220, [this, W, d] {
        if (auto b = meters.bonusstargroup.lock()) b->isVisible = false;
        h.audio.fade(25, 2000, 0);
        timer(50, [this] {
            const eng::TransitionParams out{.timeMs = 600, .easing = eng::easing::outQuad};
            if (auto tg = textgroup.lock()) tween(*tg, {{"alpha", 0}}, out);
            if (auto s = starimg.lock()) tween(*s, {{"alpha", 0}}, out);
            if (auto g = guigroup.lock()) tween(*g, {{"alpha", 0}}, out);
        });
        timer(300, [this] { play("carhorn", 26); });
        timer(600, [this] { play("carhorn", 26); });
        timer(400, [this] {
            if (auto f = al_gfx.carfumes.lock()) f->start();
        });
        timer(500, [this] { play("carsound", 25); });
        const eng::TransitionParams go{.timeMs = 2000, .delayMs = 500, .easing = eng::easing::inQuad};
        auto tireOut = go;
        tireOut.tag = "tire";
        if (auto t = al_groups.tiregroup1.lock()) tweenBy(*t, {{"rotation", 900}}, tireOut);
        if (auto t = al_groups.tiregroup2.lock()) tweenBy(*t, {{"rotation", 900}}, tireOut);
        if (auto f = al_gfx.carfumes.lock()) {
            auto p = go;
            p.onComplete = [this] {
                if (auto fu = al_gfx.carfumes.lock()) fu->stop();
            };
            tween(*f, {{"x", 0.22f * W + d}}, p);
        }
        if (auto s = al_gfx.carshadow.lock()) tween(*s, {{"x", 0.5f * W + d}}, go);
        // The layers aren't part of the car's group. As long as they stand at x = 0, moving them
        // to d carries them as far as the car, and the effects on it don't stay behind.
        for (auto& r : effectlayers)
            if (auto l = r.lock()) tween(*l, {{"x", d}}, go);
        if (auto c = al_groups.objgroup.lock()) {
            auto p = go;
            // The end of the car's move is what leads to the main menu. Clearing safecheck also
            // stops the selector from starting another turn.
            p.onComplete = [this] {
                h.blendinLoadingScreen("mainmenu");
                stage.safecheck = false;
                h.audio.fade(2, 1200, 0);
            };
            tween(*c, {{"x", 0.5f * W + d}}, p);
        }
        if (auto eg = effectgroup.lock()) eg->toFront();
        if (auto g = guigroup.lock()) g->toFront();
        if (auto b = meters.bonusstargroup.lock()) b->toFront();
    });
}

// Undoes the level in a fixed order: first the frame listeners, so that no per-frame pass meets
// half-removed objects, then sounds, running tweens and tools, and last the display objects and
// the lists that refer to them.
void Level::deleteElements() {
    // An id of 0 means that no listener was registered. Both are set back to 0 so that they aren't
    // removed twice.
    if (runtimelistenerId) h.engine.frameListeners.remove(runtimelistenerId);
    if (runtimestarcheckId) h.engine.frameListeners.remove(runtimestarcheckId);
    runtimelistenerId = runtimestarcheckId = 0;
    // The dragon's teardown joins here with the special shows.
    removeSpecialActionFiles();

    for (auto& [key, id] : stage.al_sounds) h.audio.unload(id);
    stage.al_sounds.clear();

    // Pending loop steps of foam and bubbles end with the level's liveness; their tags go now.
    for (size_t i = 0; i < tools.foam.foamitems.size(); ++i)
        h.engine.transitions.cancelTag("object" + std::to_string(i + 1));
    // Tags count from 1, so entry 0 has the tag washobject1. The list must still have its full
    // length here, which is why it is cleared only at the very end.
    for (size_t i = 0; i < tools.brush.washbubbles.size(); ++i)
        h.engine.transitions.cancelTag("washobject" + std::to_string(i + 1));
    h.engine.transitions.cancelTag("alienbug");
    tools.teardown();

    // Takes an object out of the display tree if it still exists and empties the reference either
    // way, so an entry that was never filled or is already gone does no harm.
    auto drop = [](auto& r) {
        if (auto p = r.lock()) p->removeSelf();
        r.reset();
    };
    for (auto& r : al_gfx.skystars) drop(r);
    for (auto& r : rig.dirtsplats) drop(r);
    for (auto& r : rig.splatemitters) drop(r);
    // The special shows may not have been created, so their emitters are reached only through this
    // test.
    if (shows)
        for (auto& r : shows->balloonsplashemitters) drop(r);
    for (auto& r : tools.glow.glowemitters) drop(r);
    for (auto& f : tools.foam.foamitems) drop(f.image);
    for (auto& b : tools.brush.washbubbles) drop(b.group);
    for (auto& m : meters.toolstars)
        for (auto& s : m.stars) drop(s);
    for (auto& r : toolgroups) drop(r);
    for (auto& r : rig.dirtlayers) drop(r);
    for (auto& r : rig.waterlayers) drop(r);
    drop(textgroup);
    // The mask is released while the car's group can still be reached; the next loop removes the
    // group and empties the reference. Tire, dirt and water groups aren't dropped by name, as they
    // are children of that group.
    if (auto c = al_groups.objgroup.lock()) c->mask.reset();
    for (auto* r : {&al_groups.objgroup, &al_groups.aboveall, &al_groups.ufo, &al_groups.skeletongroups})
        drop(*r);
    for (auto& r : al_groups.clouds) drop(r);
    drop(al_gfx.carshadow);
    drop(al_gfx.carfumes);
    drop(al_gfx.butterfly1);
    drop(al_gfx.drawbg);
    drop(al_gfx.CO_circle_1);
    drop(al_gfx.starburst);
    drop(al_gfx.btn_selector);
    drop(al_gfx.helperhand2);
    drop(al_gfx.moveoutbutton);
    drop(al_gfx.staremitter1);
    drop(al_gfx.staremitter2);
    drop(al_gfx.magicdustbomb);
    drop(effectgroup);
    drop(meters.bonusstargroup);
    // Cleared only now, because the loops above still needed the entries to cancel tags and remove
    // the images.
    tools.foam.foamitems.clear();
    tools.brush.washbubbles.clear();
    tools.glow.glowemitters.clear();
}

}  // namespace cw
