/*
 * Keeps the menu in motion with chains of timers and tweens: when one step of a star, cloud,
 * butterfly or bubble ends, its callback starts the next. installAmbience builds the objects into
 * the menu's view and tables; bubbles and hints start only when the menu is shown. The view owns
 * the objects, so steps look them up again by name or 1-based number, and a chain ends by itself
 * once its object is gone. The bonus star is put into a rising bubble, taken out when that bubble
 * is popped and flown to the star icon, where the count is raised and written. The shared
 * buttonsactive flag decides whether a bubble may be grabbed.
 */
#include <cmath>
#include <map>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/particles/emitter.h"
#include "game/shell/butterfly_sprite.h"
#include "game/menu/menu_extras.h"
#include "game/menu/menu_part.h"
#include "game/menu/menu_scene.h"
#include "game/shell/star_file.h"

namespace cw {
namespace {

namespace ease = eng::easing;

// The menu's landscape life: twinkling sky stars, the sun, drifting clouds, two butterflies, the rising
// bubbles with their bonus star, and the swipe and tap hints.
struct Ambience : MenuPart<Ambience> {
    explicit Ambience(MainMenuScene& menu) : MenuPart(menu) {}

    // ---- sky ------------------------------------------------------------------------------------

    int rnd(double lo, double hi) { return g.engine.random.between(static_cast<int>(lo), static_cast<int>(hi)); }
    // The bubbles' and stars' dice are re-seeded from the clock's whole seconds.
    void reseed() { g.engine.random.reseedFromClock(g.engine.clock); }

    // The sky's objects go between the sky and the landscape.
    void intoSky(eng::Group& view, std::shared_ptr<eng::DisplayObject> o) {
        // The index is looked up on each call because every insertion pushes the landscape one
        // place forward. Later objects therefore land in front of earlier ones: stars, then suns,
        // then clouds. Without a landscape the object goes on top.
        const int land = view.indexOf(get("backgroundimg").get());
        view.insertAt(land < 0 ? view.children().size() : static_cast<size_t>(land), std::move(o));
    }

    void buildSky(eng::Group& view) {
        const auto& L = g.layout;
        for (int i = 1; i <= 16; ++i) {
            auto star = std::make_shared<eng::Image>("images/p_star.png", 64, 64);
            star->blendMode = eng::BlendMode::Add;
            star->alpha = 0;
            star->xScale = star->yScale = 0.05f;
            intoSky(view, star);
            // Stored before its timer is set, since animatestar finds star i at skystars[i - 1].
            // The random first delay keeps the 16 stars from starting together.
            m.data.var.skystars.push_back(star);
            later(rnd(3, 1200), [i](Ambience& x) { x.animatestar(i); });
        }
        auto sun = std::make_shared<eng::Image>("images/mainmenu/sun2.png", 307, 264);
        sun->xScale = sun->yScale = 1.8f;
        sun->x = L.W / 2;
        sun->y = L.H * 0.42f;
        sun->alpha = 0;
        intoSky(view, sun);
        m.data.gfx["sun"] = sun;
        // Drawn at half of 614 by 528, so 307 by 264, in front of the first sun, which is scaled
        // up to about 553 by 475.
        auto sun2 = std::make_shared<eng::Image>("images/mainmenu/sun.png", 614, 528);
        sun2->blendMode = eng::BlendMode::Add;
        sun2->xScale = sun2->yScale = 0.5f;
        sun2->rotation = 180;
        sun2->x = L.W / 2;
        sun2->y = L.H * 0.4f;
        sun2->alpha = 0;
        intoSky(view, sun2);
        m.data.gfx["sun2"] = sun2;

        struct CloudDef {
            const char* file;
            float w, h;
            bool fromLeft;
        };
        constexpr CloudDef kClouds[] = {{"images/mainmenu/cloud1.png", 147, 62, true},
                                        {"images/mainmenu/cloud3.png", 121, 56, true},
                                        {"images/mainmenu/cloud2.png", 196, 78, false},
                                        {"images/mainmenu/cloud4.png", 201, 68, false}};
        for (int i = 0; i < 4; ++i) {
            const auto& c = kClouds[i];
            auto grp = std::make_shared<eng::Group>();
            auto img = grp->make<eng::Image>(c.file, c.w, c.h);
            img->anchorY = 1;  // the group stands at the cloud's bottom centre
            grp->y = static_cast<float>(rnd(L.H * 0.2 + L.soY, L.H * 0.45 + L.soY));
            // Starts a full cloud width outside the visible edge. The image is centred on the
            // group, so with soX = 0 a cloud 147 wide stands at -147 and its right edge at -73.5.
            grp->x = c.fromLeft ? L.soX - c.w : L.W - L.soX + c.w;
            intoSky(view, grp);
            const std::string name = "cloud" + std::to_string(i + 1);
            m.data.groups[name] = grp;
            // The group must already be in the table, because drift finds it by name.
            drift(name, c.w, c.fromLeft);
        }
    }

    // Brightens star i at a new random place, then hands over to dimStar, which calls back here
    // when the star is dark again. The move thus happens at alpha 0 and the jump is not seen.
    void animatestar(int i) {
        auto star = m.data.var.skystars[static_cast<size_t>(i - 1)].lock();
        if (!star) return;
        const auto& L = g.layout;
        // The time of brightening and dimming together, split evenly: d = 1000 gives 500 ms up and
        // 500 ms down, with a pause of 40 to 190 ms in between.
        const int d = rnd(350, 6455);
        star->x = static_cast<float>(rnd(0, L.W - 2 * L.soX)) + L.soX;
        star->y = static_cast<float>(rnd(0, L.H * 0.3 - 2 * L.soY)) + L.soY;
        reseed();
        const double half = d / 2.0;
        const double pause = rnd(40, 190);
        scope.tween(*star, {{"alpha", 1}, {"xScale", 0.1f}, {"yScale", 0.1f}},
                    {.timeMs = half, .delayMs = static_cast<double>(rnd(1, 20)), .easing = ease::inOutQuad,
                     .onComplete = [this, i, half, pause] { dimStar(i, half, pause); }});
    }

    // The delay holds the star at full brightness before it fades and shrinks to its starting
    // size.
    void dimStar(int i, double ms, double delay) {
        auto s = m.data.var.skystars[static_cast<size_t>(i - 1)].lock();
        if (!s) return;
        scope.tween(*s, {{"alpha", 0}, {"xScale", 0.05f}, {"yScale", 0.05f}},
                    {.timeMs = ms, .delayMs = delay, .easing = ease::inOutQuad,
                     .onComplete = [this, i] { animatestar(i); }});
    }

    // Sends the cloud across to a full width beyond the far edge, then calls itself with the
    // direction turned round, so it crosses back and forth without end. The name is captured, not
    // the pointer, so each crossing checks that the group still exists.
    void drift(const std::string& cloud, float width, bool toRight) {
        auto* grp = m.data.group(cloud);
        if (!grp) return;
        const auto& L = g.layout;
        const float to = toRight ? L.W - L.soX + width : L.soX - width;
        const double ms = toRight ? rnd(30000, 78000) : rnd(32000, 89000);
        scope.tween(*grp, {{"x", to}}, {.timeMs = ms, .easing = ease::linear, .onComplete = [this, cloud, width, toRight] {
                                             drift(cloud, width, !toRight);
                                         }});
    }

    // ---- butterflies -----------------------------------------------------------------------------

    static constexpr float kGoals[12][2] = {{50, 237},  {109, 227}, {119, 230}, {110, 236}, {104, 277}, {111, 283},
                                            {175, 245}, {256, 288}, {340, 234}, {390, 265}, {430, 230}, {472, 245}};

    void buildButterflies(eng::Group& gui) {
        auto sheet = butterflySheet();
        m.data.sheets["butterfly"] = sheet;
        for (int b = 1; b <= 2; ++b) {
            auto s = std::make_shared<eng::Sprite>(sheet, butterflySequences());
            const float scale = b == 1 ? 0.2f : 0.3f;
            s->xScale = s->yScale = scale;
            if (b == 1) s->tint = {1, 0.7f, 0.8f, 1};
            // The two draw from separate halves of kGoals, so they never start on the same goal.
            const int start = b == 1 ? rnd(1, 6) : rnd(7, 12);
            s->x = kGoals[start - 1][0];
            s->y = kGoals[start - 1][1];
            gui.insertAt(0, s);  // at the back of the interface
            // Must come before sitDown, which looks the sprite up by this name and sets the timer
            // for its first flight.
            m.data.gfx["butterfly" + std::to_string(b)] = s;
            sitDown(b);
        }
    }

    void sitDown(int b) {
        auto s = get<eng::Sprite>("butterfly" + std::to_string(b));
        if (!s) return;
        s->setSequence("sit");
        s->play();
        later(b == 1 ? rnd(2000, 6000) : rnd(2900, 7000), [b](Ambience& x) { x.flyOff(b); });
    }

    // Picks the next goal. A draw of 13 leaves the butterfly sitting for another 2 to 6 seconds;
    // the goal it already occupies is drawn again; otherwise it flies there and sitDown takes
    // over.
    void flyOff(int b) {
        auto s = get<eng::Sprite>("butterfly" + std::to_string(b));
        if (!s) return;
        for (;;) {
            const int k = rnd(1, 13);
            if (k == 13) {
                later(rnd(2000, 6000), [b](Ambience& x) { x.flyOff(b); });
                return;
            }
            float gx = kGoals[k - 1][0], gy = kGoals[k - 1][1];
            // The second butterfly aims slightly beside each goal, so the two do not cover each
            // other exactly: goal 1 is (50, 237) for the first and (52, 235) for the second.
            if (b == 2) gx += 2, gy -= 2;
            if (s->x == gx && s->y == gy) continue;  // already there: draw again
            const float scale = b == 1 ? 0.2f : 0.3f;
            s->setSequence("fly");
            s->play();
            // A negative xScale mirrors the sprite, so it faces the way it flies. Only x changes
            // sign; yScale keeps the size.
            s->xScale = s->x < gx ? scale : -scale;
            const double mm = std::sqrt(std::fabs(s->x + gx)) + std::sqrt(std::fabs(s->y + gy));
            const double t = b == 1 ? rnd(1500 + mm, 3600 + mm) : rnd(2000 + mm, 4400 + mm);
            // Different easings on x and y curve the path.
            scope.tween(*s, {{"x", gx}},
                        {.timeMs = t, .delayMs = 4, .easing = ease::inQuad, .onComplete = [this, b] { sitDown(b); }});
            // Without the 4 ms delay of the x tween this one ends first, so when the end of x
            // seats the butterfly, both coordinates have reached the goal.
            scope.tween(*s, {{"y", gy}}, {.timeMs = t, .easing = ease::outQuad});
            return;
        }
    }

    // ---- bubbles and the bonus star --------------------------------------------------------------

    std::map<int, std::pair<float, float>> lastTouch;  // by bubble: the finger's last place
    // Replaced at each leg, so respawnBubble can shift the one that is running now.
    std::map<int, eng::TransitionHandle> swayLeg;        // by bubble: the sway's running leg

    void buildBonusStar(eng::Group& gui) {
        auto dust = emitter(gui, "sternchen.json");
        m.data.gfx["magicdustparticles"] = dust;
        auto star = gui.make<eng::Image>("images/mainmenu/star1.png", 64, 64);
        star->isVisible = false;
        m.data.gfx["bonusstar"] = star;
        // Back to inactive with index 0, which is no bubble's number, as they count from 1.
        m.data.bonusstar = {};
    }

    // Returns null for a number out of range or a group that is gone. The cast relies on
    // createBubble, which puts only groups in this list. The pointer does not keep the group
    // alive, so fetch it afresh in each callback.
    eng::Group* bubble(int k) const {
        auto& list = m.data.bubblegroups;
        if (k < 1 || k > static_cast<int>(list.size())) return nullptr;
        return static_cast<eng::Group*>(list[static_cast<size_t>(k - 1)].lock().get());
    }
    // Rise and sway of a bubble share this tag, so one cancelTag stops both.
    static std::string tag(int k) { return "bubble" + std::to_string(k); }

    void createBubble() {
        auto* gui = m.data.group("gui");
        if (!gui) return;
        // The new bubble's number, taken before the lists grow. All three lists get one entry per
        // bubble, so k - 1 is the same bubble in each.
        const int k = static_cast<int>(m.data.bubblegroups.size()) + 1;
        auto grp = std::make_shared<eng::Group>();
        auto img = grp->make<eng::Image>("images/mainmenu/bubble.png", 128, 128);
        img->xScale = img->yScale = 0.5f;
        // The splash goes into the interface layer, not into the bubble's group, so it stays where
        // the bubble was popped while the bubble goes back to the bottom.
        auto splash = emitter(*gui, "bubblesplash.json");
        gui->insert(grp);
        m.data.bubbles.push_back(img);
        m.data.bubblegroups.push_back(grp);
        m.data.bubbleparticles.push_back(splash);
        // Only after the group is in the list, because floatBubble finds it by number.
        floatBubble(k);
        grp->onTouch = scope.guard(true, [this, k](eng::TouchEvent& ev) {
            bubbleTouch(k, ev);
            return true;
        });
    }

    // Starts a bubble from the bottom with a fresh rise and sway. Call it only when neither is
    // running: for a new bubble, or after a touch has cancelled both.
    void floatBubble(int k) {
        auto* grp = bubble(k);
        if (!grp) return;
        const auto& L = g.layout;
        grp->x = static_cast<float>(rnd(L.W * 0.3, L.W * 0.7));
        // The bubble is 64 across, so with its centre 64 below the visible edge its top is still
        // 32 below it.
        grp->y = L.H - L.soY + 64;
        rise(k);
        sway(k, 1);
    }

    void rise(int k) {
        auto* grp = bubble(k);
        if (!grp) return;
        scope.tween(*grp, {{"y", -64}},
                    {.timeMs = static_cast<double>(rnd(5000, 12000)), .delayMs = 1, .easing = ease::inOutQuad,
                     .tag = tag(k), .onComplete = [this, k] { respawnBubble(k); }});
    }

    // Moves the bubble sideways by a random distance, then calls itself the other way. Each leg
    // draws its own distance, so the track wanders: 100 right and then 40 left leaves it 60 right
    // of where it began.
    void sway(int k, int direction) {
        auto* grp = bubble(k);
        if (!grp) return;
        swayLeg[k] = scope.tweenBy(*grp, {{"x", static_cast<float>(direction * rnd(32, 128))}},
                                   {.timeMs = static_cast<double>(rnd(1200, 2000)), .delayMs = direction > 0 ? 1.0 : 0.0,
                                    .easing = ease::inOutQuad, .tag = tag(k),
                                    .onComplete = [this, k, direction] { sway(k, -direction); }});
    }

    bool bonusActive() const { return get("bonusstar") && m.data.bonusstar.isActive; }

    // Runs when a bubble reaches the top without being popped. It may put the bonus star into the
    // bubble, then sends it up again from the bottom. A star already aboard stays in its bubble
    // for the next rise.
    void respawnBubble(int k) {
        auto* grp = bubble(k);
        if (!grp) return;
        // Kept to move the running sway by the same distance as the bubble: from x = 200 to 260
        // shifts it by 60.
        const float oldX = grp->x;
        const int a = rnd(2, 38);
        reseed();
        const int b = rnd(1, 40);
        auto star = get("bonusstar");
        auto dust = get<eng::Emitter>("magicdustparticles");
        // The star appears only if both draws match and none is active yet. With a = 17, b must be
        // 17 too; b can also be 1, 39 or 40, which a never is.
        if (!bonusActive() && a == b && star && dust) {
            m.data.bonusstar = {.isActive = true, .index = k};
            auto keepDust = dust;
            auto keepStar = star;
            grp->insert(keepDust);
            grp->insert(keepStar);
            // Positions are now relative to the bubble's group, so 0 puts both at its centre and
            // they travel with it.
            dust->x = dust->y = star->x = star->y = 0;
            dust->start();
            star->isVisible = true;
            if (auto* audio = g.services.audio) audio->stop(12);
            later(820, [](Ambience& x) { x.play("staronscreen", 12); });
        }
        const auto& L = g.layout;
        grp->x = static_cast<float>(rnd(L.W * 0.3, L.W * 0.7));
        grp->y = L.H - L.soY + 64;
        // The sway goes on from the new place; left alone it would drag the bubble back to its old track.
        g.engine.transitions.shift(swayLeg[k], &grp->x, grp->x - oldX);
        // Only the rise starts anew. The sway is still looping, and a second one would pull on the
        // same x.
        rise(k);
    }

    // A finger grabs the bubble, drags it and pops it on release. Only the finger that holds the
    // focus can move or pop it, so the end of a refused touch does nothing.
    void bubbleTouch(int k, eng::TouchEvent& ev) {
        auto* grp = bubble(k);
        if (!grp) return;
        auto& router = g.engine.touch;
        const bool focused = router.focus(ev.id) == grp;
        switch (ev.phase) {
            case eng::TouchPhase::Began:
                if (g.state.buttonsactive != 1) return;
                // Closes the gate for whatever checks this flag, including the other bubbles,
                // until 100 ms after release.
                g.state.buttonsactive = 0;
                router.setFocus(grp, ev.id);
                // Rise and sway would otherwise go on moving the bubble against the finger.
                g.engine.transitions.cancelTag(tag(k));
                lastTouch[k] = {ev.x, ev.y};
                return;
            case eng::TouchPhase::Moved:
                if (!focused) return;
                // Adding the finger's movement, rather than taking its position, keeps the bubble
                // from jumping when it is grabbed off centre.
                grp->x += ev.x - lastTouch[k].first;
                grp->y += ev.y - lastTouch[k].second;
                lastTouch[k] = {ev.x, ev.y};
                return;
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Cancelled: {
                if (!focused) return;
                if (auto splash = std::static_pointer_cast<eng::Emitter>(
                        m.data.bubbleparticles[static_cast<size_t>(k - 1)].lock())) {
                    splash->x = grp->x;
                    splash->y = grp->y;
                    splash->start();
                    splash->toFront();
                }
                const bool first = rnd(1, 2) == 1;
                if (auto* audio = g.services.audio) audio->stop(first ? 4 : 5);
                play(first ? "plop" : "plop2", first ? 4 : 5);
                // Must come before floatBubble: the star's flight starts from the bubble's present
                // place, and the star has to leave the group before the bubble returns to the
                // bottom.
                if (bonusActive() && m.data.bonusstar.index == k) collectBonusStar();
                floatBubble(k);
                router.setFocus(nullptr, ev.id);
                later(100, [](Ambience& x) { x.g.state.buttonsactive = 1; });
                return;
            }
        }
    }

    // Lifts star and dust out of the bubble and flies them to the star icon. Everything is looked
    // up first, so if a piece is missing nothing is changed.
    void collectBonusStar() {
        auto star = get("bonusstar");
        auto dust = get<eng::Emitter>("magicdustparticles");
        auto icon = get("star");
        auto* gui = m.data.group("gui");
        auto* grp = star ? star->parent() : nullptr;
        if (!star || !dust || !icon || !gui || !grp) return;
        // Star and dust sit at 0 inside the bubble, so the bubble's own position is their place in
        // the interface layer.
        const float px = grp->x, py = grp->y;
        gui->insert(dust);
        gui->insert(star);
        dust->x = star->x = px;
        dust->y = star->y = py;
        dust->toFront();
        star->toFront();
        if (auto* audio = g.services.audio) audio->stop(12);
        play("starfly", 13);

        // The icon is 22 by 22, anchored at its top-right corner.
        const float cx = icon->x - 11, cy = icon->y + 11;
        // x slows down while y speeds up, which bends the flight into a curve.
        scope.tween(*dust, {{"x", cx}}, {.timeMs = 1490, .delayMs = 4, .easing = ease::outQuad});
        scope.tweenBy(*dust, {{"rotation", 360}}, {.timeMs = 1500, .delayMs = 3, .easing = ease::inQuad});
        scope.tween(*dust, {{"y", cy}}, {.timeMs = 1500, .delayMs = 3, .easing = ease::inQuad});
        scope.tween(*star, {{"x", cx}}, {.timeMs = 1500, .delayMs = 2, .easing = ease::outQuad});
        scope.tweenBy(*star, {{"rotation", 360}}, {.timeMs = 1510, .delayMs = 1, .easing = ease::inQuad});
        // Carries the callback because no other tween here ends later: 1 + 1510 = 1511 ms, against
        // 1502 for the star's x and 1503 for the dust's y.
        scope.tween(*star, {{"y", cy}, {"xScale", 0.3f}, {"yScale", 0.3f}},
                    {.timeMs = 1510, .delayMs = 1, .easing = ease::inQuad, .onComplete = [this] { bonusStarArrived(); }});
    }

    void bonusStarArrived() {
        auto star = get("bonusstar");
        auto dust = get<eng::Emitter>("magicdustparticles");
        auto bomb = get<eng::Emitter>("magicdustbomb");
        if (dust) dust->stop();
        if (bomb && star) {
            bomb->toFront();
            play("starsound", kMenuStarChannel);
            bomb->x = star->x;
            bomb->y = star->y;
            bomb->start();
        }
        // Undoes what the flight changed, so the star is full size, upright and hidden when
        // respawnBubble next uses it.
        if (star) {
            star->isVisible = false;
            star->x = star->y = 0;
            star->xScale = star->yScale = 1;
            star->rotation = 0;
        }
        if (dust) dust->x = dust->y = 0;
        // The count is raised first, as the file is written from the new value. This happens even
        // when the star or the burst emitter is gone.
        g.state.starcounter = addStars(g.state.starcounter, 1);
        m.printStars();
        g.writeStarFile(g.state.starcounter);
        // Cleared only on arrival, so respawnBubble cannot put the star into a bubble while it is
        // still flying.
        if (star) m.data.bonusstar.isActive = false;
    }

    // ---- hints -----------------------------------------------------------------------------------

    void buildHints(eng::Group& gui) {
        const auto& L = g.layout;
        auto hand = gui.make<eng::Image>("images/helphand1.png", 128, 128);
        hand->xScale = hand->yScale = 0.5f;
        hand->anchorX = hand->anchorY = 0.15f;  // the fingertip
        hand->x = L.W * 0.6f;
        hand->y = L.H * 0.48f - L.soY;
        hand->alpha = 0;
        m.data.gfx["helphand1"] = hand;
        auto arrow = gui.make<eng::Image>("images/mainmenu/taparrow.png", 128, 98);
        arrow->xScale = arrow->yScale = 0.6f;
        arrow->anchorX = 0.7f;
        arrow->anchorY = 1;
        arrow->x = L.W * 0.3f;
        arrow->y = L.H * 0.25f + L.soY;
        arrow->alpha = 0;
        m.data.gfx["taparrow"] = arrow;
        // The pins repeat the y formulas above, so change both together. They leave x alone, which
        // the hints animate.
        g.pins.pin(hand, [&L](eng::Image& o) { o.y = L.H * 0.48f - L.soY; });
        g.pins.pin(arrow, [&L](eng::Image& o) { o.y = L.H * 0.25f + L.soY; });
    }

    // The swipe hint: the hand fades in, swipes to the left, fades out.
    void showHints() {
        swipeHint(0);
        // Only on the first two visits of a run.
        if (g.werbecounter >= 3) return;
        // One tap hint takes 1550 + 920 + 901 + 240 = 3611 ms, so it is over before the next one
        // starts.
        scope.every(5000, [this] { tapHint(0); }, 3);
    }

    // Each step's tween starts the next step when it ends. Step 2 passes no callback, which ends
    // the chain.
    void swipeHint(int step) {
        auto h = get("helphand1");
        if (!h) return;
        auto next = [this, step] { swipeHint(step + 1); };
        switch (step) {
            case 0: scope.tween(*h, {{"alpha", 1}}, {.timeMs = 220, .easing = ease::inQuad, .onComplete = next}); break;
            case 1: scope.tween(*h, {{"x", g.layout.W * 0.27f}}, {.timeMs = 900, .easing = ease::outQuad, .onComplete = next}); break;
            case 2: scope.tween(*h, {{"alpha", 0}}, {.timeMs = 200, .easing = ease::outQuad}); break;
            default: break;
        }
    }

    // The tap hint: the arrow fades in, taps twice, fades out.
    void tapHint(int step) {
        auto a = get("taparrow");
        if (!a) return;
        auto next = [this, step] { tapHint(step + 1); };
        switch (step) {
            case 0: scope.tween(*a, {{"alpha", 1}}, {.timeMs = 220, .delayMs = 1330, .easing = ease::inQuad, .onComplete = next}); break;
            case 1: scope.tweenBy(*a, {{"x", 16}, {"y", 16}}, {.timeMs = 900, .delayMs = 20, .easing = ease::inOutQuad, .onComplete = next}); break;
            // Takes back exactly the 16 by 16 of step 1, so the arrow is at its starting place for
            // the next run.
            case 2: scope.tweenBy(*a, {{"x", -16}, {"y", -16}}, {.timeMs = 900, .delayMs = 1, .easing = ease::inOutQuad, .onComplete = next}); break;
            case 3: scope.tween(*a, {{"alpha", 0}}, {.timeMs = 220, .delayMs = 20, .easing = ease::outQuad}); break;
            default: break;
        }
    }
};

}  // namespace

// Needs the menu's own objects: without the gui group it builds nothing, and the sky is placed
// relative to the landscape. Stars, clouds and butterflies start their chains while being built.
void installAmbience(MainMenuScene& menu) {
    auto x = std::make_shared<Ambience>(menu);
    auto* gui = menu.data.group("gui");
    if (!gui) return;
    x->buildSky(menu.view());
    x->buildButterflies(*gui);
    x->buildBonusStar(*gui);
    x->buildHints(*gui);

    // This callback holds the shared pointer that keeps the part alive after the function returns.
    // The timers inside take a plain pointer instead: they belong to the part's own scope, which
    // calls back only while the part lives, and an owning copy there could make the part hold
    // itself.
    menu.onShown["ambience"] = [x] {
        x->scope.every(4500, [y = x.get()] { y->createBubble(); }, 5);
        x->scope.after(2600, [y = x.get()] { y->showHints(); });
    };
}

}  // namespace cw
