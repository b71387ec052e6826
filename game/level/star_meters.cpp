/*
 * Lights the stars of the tool meters, keeps the star total and runs the bonus star. A lit meter
 * star and a caught bonus star both go through countupnow, which updates, prints and writes the
 * total in one go. The bonus star is a chain: a draw that misses, a fall that ends and a finished
 * flight each start the next draw. bonusstarisactive keeps a second chain from running beside the
 * first, and movestaractive does the same for the flight.
 */
#include "game/level/star_meters.h"

#include <cstdio>

#include "game/level/level.h"
#include "game/shell/star_file.h"

namespace cw {

// activestars counts the lit stars and so is also the index of the next one: with 2 lit, stars[2]
// lights up and the count becomes 3. A full meter returns early and adds nothing to the total.
void StarMeters::awardstar(int tool) {
    if (tool < 1 || tool > 10) return;
    ToolMeter& m = toolstars[size_t(tool - 1)];
    if (m.activestars >= 5) return;
    if (auto s = m.stars[size_t(m.activestars)].lock()) {
        s->filter = {};
        s->alpha = 1;
    }
    ++m.activestars;
    ShowStarCountEffect(tool, m.activestars);
}

// More than an effect: it also adds the star to the total, so it must run once per star earned.
// star counts from 1.
void StarMeters::ShowStarCountEffect(int tool, int star) {
    auto s = toolstars[size_t(tool - 1)].stars[size_t(star - 1)].lock();
    if (auto e = L.al_gfx.staremitter1.lock(); e && s) {
        e->toFront();
        eng::Vec2 p = s->localToContent(0, 0);
        // The emitter lives in the interface layer; its particles stay where the star is.
        if (auto* parent = e->parent()) p = parent->contentToLocal(p.x, p.y);
        e->x = p.x;
        e->y = p.y;
        e->start();
    }
    if (auto e = L.al_gfx.staremitter2.lock()) e->start();
    L.play("starsound", 7);
    countupnow(1);
}

// The sum is formed in long long so that it cannot overflow before the test. With 20 stars a
// charge of -30 gives -10 and is dropped, yet the total is still printed and written.
void StarMeters::countupnow(int delta) {
    // A charge the total cannot pay leaves it as it is; earnings stop at the largest int.
    if (static_cast<long long>(starcountnumbertopright) + delta >= 0)
        starcountnumbertopright = addStars(starcountnumbertopright, delta);
    countupnowPrint();
    if (L.h.writeStarFile) L.h.writeStarFile(starcountnumbertopright);
}

void StarMeters::countupnowPrint() {
    if (!L.h.ManiacPrint) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d ", starcountnumbertopright);
    L.h.ManiacPrint(text, 0.94f * L.h.W - L.h.soX, L.h.soY + 14);
}

int StarMeters::litMeterStars() const {
    int sum = 0;
    for (size_t i = 0; i < 10; ++i) sum += toolstars[i].activestars;
    return sum;
}

void StarMeters::createandshowbonusstar() {
    if (bonusstarisactive) return;
    bonusstarisactive = true;
    // Whichever of 20 to 40 s turns out to be, one r in 1500 matches it. At ten draws a second
    // that makes a star about every 150 seconds on average.
    const int r = L.rnd(1, 1500), s = L.rnd(20, 40);
    if (r != s) {
        L.timer(100, [this] {
            bonusstarisactive = false;
            createandshowbonusstar();
        });
        return;
    }
    auto g = bonusstargroup.lock();
    auto star = L.al_gfx.bonusstar.lock();
    if (!g || !star) return;
    const float x = float(L.rnd(int(0.2f * L.h.W), int(0.8f * L.h.W)));
    // movestar leaves the group at the total's star. It has to be back at the origin for the
    // star's x and y to be screen places again.
    g->x = g->y = 0;
    star->x = x;
    star->y = L.h.soY - star->height;
    star->xScale = star->yScale = 1;
    star->isVisible = true;
    bonusstarTouchable = true;
    const float endY = L.h.H - L.h.soY + star->height;
    if (auto gl = L.al_gfx.starglitter.lock()) {
        gl->x = star->x;
        gl->y = star->y;
        gl->isVisible = true;
        gl->start();
        L.tween(*gl, {{"y", endY}}, {.timeMs = 7999, .easing = eng::easing::inQuad});
    }
    L.tween(*star, {{"y", endY}}, {.timeMs = 8000, .easing = eng::easing::inQuad, .tag = "bonusstar",
                                 .onComplete = [this] {
                                     bonusstarisactive = false;
                                     if (auto st = L.al_gfx.bonusstar.lock()) st->isVisible = false;
                                     if (auto gl = L.al_gfx.starglitter.lock()) gl->stop();
                                     createandshowbonusstar();
                                 }});
}

void StarMeters::movestar() {
    if (movestaractive) return;
    movestaractive = true;
    // The fall has to stop first: its tween would go on writing star->y, which is about to become
    // a place inside the group.
    L.h.engine.transitions.cancelTag("bonusstar");
    auto g = bonusstargroup.lock();
    auto star = L.al_gfx.bonusstar.lock();
    if (!g || !star) return;
    g->x = star->x;
    g->y = star->y;
    star->x = star->y = 0;
    if (auto t = L.al_gfx.magicdustparticles.lock()) {
        t->x = t->y = 0;
        t->start();
    }
    if (auto gl = L.al_gfx.starglitter.lock()) gl->stop();
    if (auto b = L.al_gfx.magicdustbomb.lock()) {
        b->x = starposX;
        b->y = starposY;
        b->toFront();
    }
    L.tween(*star, {{"xScale", 0.4f}, {"yScale", 0.4f}}, {.timeMs = 1500, .easing = eng::easing::outQuad});
    L.tween(*g, {{"x", starposX}}, {.timeMs = 1500, .delayMs = 2, .easing = eng::easing::outQuad});
    // The y tween ends last, after 1511 ms against 1502 for x, so its completion is the moment of
    // arrival and the star is counted there.
    L.tween(*g, {{"y", starposY}}, {.timeMs = 1510, .delayMs = 1, .easing = eng::easing::inQuad, .onComplete = [this] {
        if (auto t = L.al_gfx.magicdustparticles.lock()) t->stop();
        if (auto st = L.al_gfx.bonusstar.lock()) {
            st->isVisible = false;
            bonusstarTouchable = false;
        }
        if (auto b = L.al_gfx.magicdustbomb.lock()) b->start();
        L.play("starsound", 7);
        countupnow(1);
        L.timer(100, [this] {
            bonusstarisactive = false;
            movestaractive = false;
            createandshowbonusstar();
        });
    }});
}

// Hiding the group matters as well: a later draw makes the star itself visible again, but nothing
// in this class shows the group again.
void StarMeters::hideBonusStar() {
    if (auto g = bonusstargroup.lock()) g->isVisible = false;
    if (auto s = L.al_gfx.bonusstar.lock()) s->isVisible = false;
    if (auto g = L.al_gfx.starglitter.lock()) {
        g->stop();
        g->isVisible = false;
    }
}

}  // namespace cw
