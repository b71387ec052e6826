// The tools' star meters, the level's star total and the bonus star.
#include "game/level/level.h"
#include "game/shell/star_file.h"

namespace cw {

// A missing star image does not stop the award: the count, the sound and the total go on without
// it. A tool outside 1 to 10 or a meter with five lit stars returns before anything changes.
void Level::awardstar(int tool) {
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

// Both numbers count from 1 and are not checked here, so the caller must pass a tool and a star
// that exist.
void Level::ShowStarCountEffect(int tool, int star) {
    auto s = toolstars[size_t(tool - 1)].stars[size_t(star - 1)].lock();
    if (auto e = al_gfx.staremitter1.lock(); e && s) {
        e->toFront();
        eng::Vec2 p = s->localToContent(0, 0);
        // The emitter lives in the interface layer; its particles stay where the star is.
        if (auto* parent = e->parent()) p = parent->contentToLocal(p.x, p.y);
        e->x = p.x;
        e->y = p.y;
        e->start();
    }
    if (auto e = al_gfx.staremitter2.lock()) e->start();
    play("starsound", 7);
    countupnow(1);
}

// A charge may use up the total exactly: 30 stars pay a charge of 30 and leave 0, while 29 stay
// 29.
void Level::countupnow(int delta) {
    // A charge the total cannot pay leaves it as it is; earnings stop at the largest int.
    if (static_cast<long long>(starcountnumbertopright) + delta >= 0)
        starcountnumbertopright = addStars(starcountnumbertopright, delta);
    countupnowPrint();
    if (h.writeStarFile) h.writeStarFile(starcountnumbertopright);
}

// At most 50, as awardstar stops each of the ten meters at five. Stars spent or caught from the
// sky change only the total, not this sum.
int Level::litMeterStars() const {
    int sum = 0;
    for (size_t i = 0; i < 10; ++i) sum += toolstars[i].activestars;
    return sum;
}

// The flag has to be cleared before each call that continues the chain, or this guard would end
// it. It stays set through the wait, the fall and the flight, so calls from elsewhere in that time
// do nothing.
void Level::createandshowbonusstar() {
    if (bonusstarisactive) return;
    bonusstarisactive = true;
    const int r = rnd(1, 1500), s = rnd(20, 40);
    if (r != s) {
        timer(100, [this] {
            bonusstarisactive = false;
            createandshowbonusstar();
        });
        return;
    }
    auto g = bonusstargroup.lock();
    auto star = al_gfx.bonusstar.lock();
    if (!g || !star) return;
    const float x = float(rnd(int(0.2f * h.W), int(0.8f * h.W)));
    g->x = g->y = 0;
    star->x = x;
    star->y = h.soY - star->height;
    // A caught star was shrunk to 0.4 and hidden, so both are undone before it falls again.
    star->xScale = star->yScale = 1;
    star->isVisible = true;
    star->fields["isActive"] = 1;
    // The star starts one height above the top and ends one height below the bottom: with h.H 320,
    // h.soY 0 and a height of 40, y runs from -40 to 360.
    const float endY = h.H - h.soY + star->height;
    if (auto gl = al_gfx.starglitter.lock()) {
        gl->x = star->x;
        gl->y = star->y;
        gl->isVisible = true;
        gl->start();
        tween(*gl, {{"y", endY}}, {.timeMs = 7999, .easing = eng::easing::inQuad});
    }
    tween(*star, {{"y", endY}}, {.timeMs = 8000, .easing = eng::easing::inQuad, .tag = "bonusstar",
                                 .onComplete = [this] {
                                     bonusstarisactive = false;
                                     if (auto st = al_gfx.bonusstar.lock()) st->isVisible = false;
                                     if (auto gl = al_gfx.starglitter.lock()) gl->stop();
                                     createandshowbonusstar();
                                 }});
}

void Level::movestar() {
    if (movestaractive) return;
    movestaractive = true;
    h.engine.transitions.cancelTag("bonusstar");
    auto g = bonusstargroup.lock();
    auto star = al_gfx.bonusstar.lock();
    if (!g || !star) return;
    // The star's place is handed to its group: with the star at (200, 90) the group goes there and
    // the star to (0, 0), so nothing jumps. From here the group carries the flight while the star
    // only shrinks.
    g->x = star->x;
    g->y = star->y;
    star->x = star->y = 0;
    if (auto t = al_gfx.magicdustparticles.lock()) {
        t->x = t->y = 0;
        t->start();
    }
    if (auto gl = al_gfx.starglitter.lock()) gl->stop();
    if (auto b = al_gfx.magicdustbomb.lock()) {
        b->x = starposX;
        b->y = starposY;
        b->toFront();
    }
    tween(*star, {{"xScale", 0.4f}, {"yScale", 0.4f}}, {.timeMs = 1500, .easing = eng::easing::outQuad});
    // x starts fast and slows down while y starts slowly and speeds up, so the path is a curve and
    // not a straight line.
    tween(*g, {{"x", starposX}}, {.timeMs = 1500, .delayMs = 2, .easing = eng::easing::outQuad});
    tween(*g, {{"y", starposY}}, {.timeMs = 1510, .delayMs = 1, .easing = eng::easing::inQuad, .onComplete = [this] {
        if (auto t = al_gfx.magicdustparticles.lock()) t->stop();
        if (auto st = al_gfx.bonusstar.lock()) {
            st->isVisible = false;
            st->fields["isActive"] = 0;
        }
        if (auto b = al_gfx.magicdustbomb.lock()) b->start();
        play("starsound", 7);
        countupnow(1);
        // Both flags stay set for another 100 ms, which keeps a further touch from starting the
        // flight again and counting the same star twice.
        timer(100, [this] {
            bonusstarisactive = false;
            movestaractive = false;
            createandshowbonusstar();
        });
    }});
}

}  // namespace cw
