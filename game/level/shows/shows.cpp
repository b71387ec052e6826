// The show buttons 11 to 15: their prices and launch, and the balloon, oil-shower and confetti shows.
#include "game/level/shows/shows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/display/textures_wait.h"
#include "engine/physics/outline.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/alerts.h"
#include "game/level/car_rig.h"
#include "game/level/level_stage.h"
#include "game/level/overlap.h"
#include "game/level/star_meters.h"
#include "game/level/shows/show_texts.h"
#include "game/shell/images.h"

namespace cw {
namespace {
// The five confetti rows: sequence and tint go together.
struct ConfettiRow {
    const char* name;
    std::vector<int> frames;
    double timeMs;
    float r, g, b;
};
// The table is built on the first call and shared from then on. Callers draw a row with a number
// from 1 to 5 and subtract 1 to get the index, so a row added here also needs those draws widened.
const std::vector<ConfettiRow>& confettiRows() {
    static const std::vector<ConfettiRow> rows = {
        {"fall", {1, 2, 3, 4, 5, 6, 7, 8}, 900, 1, 0, 0},   {"fall2", {8, 7, 6, 5, 4, 3, 2, 1}, 600, 1, 1, 0},
        {"fall3", {1, 2, 3, 4, 5, 6, 7, 8}, 760, 0, 1, 0},  {"fall4", {4, 5, 6, 7, 8, 1, 2, 3}, 1320, 0, 1, 1},
        {"fall5", {6, 5, 4, 3, 2, 1, 8, 7}, 877, 0, 0, 1},
    };
    return rows;
}
}  // namespace

// Each table entry gets its definition here, while its start callback stays empty until the
// level's set-up assigns one. An entry left without a start is treated by launch as a show that
// cannot run.
Shows::Shows(LevelStage& stage, StarMeters& meters, CarRig& rig)
    : stage(stage), meters(meters), rig(rig), scope_(stage.h.engine, stage.h.timerStash, stage.h.transitionStash) {
    for (size_t i = 0; i < table.size(); ++i) table[i].def = kShowDefs[i];
}

// A linear search by show number; an unknown number gives nullptr, which callers have to check.
const ShowDef* Shows::showDef(int saNumber) {
    for (const ShowDef& d : kShowDefs)
        if (d.saNumber == saNumber) return &d;
    return nullptr;
}

// An unknown show number costs 0, so a price of 0 does not prove that the show exists.
int Shows::price(int n) {
    const ShowDef* d = showDef(n);
    return d ? d->costs : 0;
}

// Returns a pointer into the table itself, so what set-up writes through it (start, pictures,
// sounds) is what launch later reads.
Shows::Show* Shows::show(int saNumber) {
    for (Show& s : table)
        if (s.def.saNumber == saNumber) return &s;
    return nullptr;
}

// The checks run from cheapest to final: another show running, unknown number, no start callback,
// too few stars. The flag is raised and the stars are taken only after all of them pass, so a
// refused launch changes nothing.
void Shows::launch(int n) {
    if (stage.h.SpecialActionActive) return;
    Show* s = show(n);
    if (!s) return;
    if (!s->start) {
        // A show this build does not have: nothing is charged.
        eng::log::line("show " + std::to_string(n) + " is not available");
        return;
    }
    const ShowDef& def = s->def;
    // Having exactly the price is enough: with a price of 10, 10 stars leave 0 and the show runs,
    // while 9 leave -1 and bring up the alert.
    if (meters.starcountnumbertopright - def.costs < 0) {
        alertTooFewStars();
        return;
    }
    // Raised before the wait for pictures and sounds, so a second tap during that wait is ignored
    // and not charged. The balloon, oil and confetti shows each lower it themselves when their
    // last animation ends.
    stage.h.SpecialActionActive = true;
    meters.countupnow(-def.costs);
    if (def.launchSound) {
        stage.h.audio.stop(def.launchChannel);
        stage.play(def.launchSound, def.launchChannel);
        // Only the first of the sound (the aquarium's: the rush of the water coming in).
        scope_.after(def.launchSoundMs, [this, channel = def.launchChannel] { stage.h.audio.stop(channel); });
    }
    // This and the sound preparation undo what setPictures and setSounds switched off, and must
    // come before the wait: some pictures, such as the oil can, are still invisible at that point.
    for (auto& p : s->pictures)
        if (auto o = p.lock()) o->setKeepsHiddenTextures(true);
    for (eng::SoundId id : s->sounds) stage.h.audio.prepare(id);
    startWhenReady(*s);
}

// Replaces the show's list with the sounds found under these keys; a key missing from al_sounds is
// skipped without a message. The sounds are released straight away, and launch prepares them again
// when the show is bought.
void Shows::setSounds(int saNumber, const std::vector<std::string>& keys) {
    Show* s = show(saNumber);
    if (!s) return;
    s->sounds.clear();
    for (const std::string& k : keys)
        if (auto it = stage.al_sounds.find(k); it != stage.al_sounds.end()) s->sounds.push_back(it->second);
    for (eng::SoundId id : s->sounds) stage.h.audio.release(id);
}

// Stores the pictures a launch has to wait for and lets their textures go while they are hidden.
// The references are weak, so a picture that no longer exists is passed over here and in launch.
void Shows::setPictures(int saNumber, std::vector<eng::Ref<eng::DisplayObject>> pictures) {
    Show* s = show(saNumber);
    if (!s) return;
    s->pictures = std::move(pictures);
    for (auto& p : s->pictures)
        if (auto o = p.lock()) o->setKeepsHiddenTextures(false);
}

// Waits for the pictures and sounds, with kPicturesWaitMs handed over as the time limit, then runs
// the start callback. The callbacks keep a reference to the Show, so it has to be an entry of the
// table and not a local copy.
void Shows::startWhenReady(Show& s) {
    // A show without sounds counts as ready at once, because the loop finds nothing to wait for.
    auto soundsReady = [this, &s] {
        for (eng::SoundId id : s.sounds)
            if (!stage.h.audio.ready(id)) return false;
        return true;
    };
    eng::whenTexturesReady(stage.h.engine.stage, scope_, stage.h.engine.clock, s.pictures, soundsReady,
                           kPicturesWaitMs, [this, &s] {
                               s.start();
                               // The release check relies on SpecialActionActive having been
                               // raised by launch; with the flag down, the first check would let
                               // the pictures and sounds go while the show is still on.
                               if (!s.pictures.empty() || !s.sounds.empty()) releaseWhenOver(s);
                           });
}

// Looks at the shared flag every 250 ms by scheduling itself again, so the shows need no clean-up
// call of their own. The flag does not tell which show is running: if another one starts within
// that quarter second, this release waits for that one too.
void Shows::releaseWhenOver(Show& s) {
    constexpr double kCheckMs = 250;
    scope_.after(kCheckMs, [this, &s] {
        if (stage.h.SpecialActionActive) return releaseWhenOver(s);
        for (auto& p : s.pictures)
            if (auto o = p.lock()) o->setKeepsHiddenTextures(false);
        for (eng::SoundId id : s.sounds) stage.h.audio.release(id);  // each goes once it is silent
    });
}

// Takes the first way of showing the message that exists: the showAlert hook, then the platform's
// alerts, then a log line.
void Shows::alertTooFewStars() {
    const TooFewStarsTexts& t = tooFewStarsTexts(stage.h.language);
    const std::string title = t.title, message = t.message;
    if (stage.h.showAlert)
        stage.h.showAlert(title, message, t.ok);
    else if (stage.h.alerts)
        stage.h.alerts->show(title, message, {t.ok}, [](const eng::AlertEvent&) {});
    else
        eng::log::line("alert: " + title + " " + message);
}

// ---------------------------------------------------------------- set-up

void Shows::build(const eng::Ref<eng::Group>& above, const eng::Ref<eng::Group>& dirt) {
    // Each show draws from its own generator, seeded from the level's under its own label, so an
    // extra draw in one show does not shift the numbers of the others. Seeding has to come before
    // the three build calls, because those already draw splash pictures and confetti rows.
    const eng::Random& level = stage.h.engine.random;
    balloons_.seedRandom(eng::deriveSeed(level, "balloons"));
    oil_.seedRandom(eng::deriveSeed(level, "oil shower"));
    confetti_.seedRandom(eng::deriveSeed(level, "confetti"));
    buildBalloons(above, dirt);
    buildOil();
    buildConfetti(above, dirt);
}

// Balloon i, its splash, its colour data and its emitter share the index i, and washSplashes
// depends on that. The three objects live in different groups: the balloon in the upper group, the
// splash with the dirt so that it can be washed, the emitter in the scene view.
void Shows::buildBalloons(const eng::Ref<eng::Group>& aboveRef, const eng::Ref<eng::Group>& dirt) {
    auto above = aboveRef.lock();
    auto dg = dirt.lock();
    auto sceneView = stage.view.lock();
    if (!above || !dg) return;
    // Emitters are appended, unlike the other entries, which are assigned by index; without the
    // clear, a second build would leave index i pointing at an old emitter.
    balloonsplashemitters.clear();
    for (int i = 0; i < maxballoons; ++i) {
        auto b = namedImage(*above, "images/tools/effects/balloon.png", 49, 64, 0);
        b->name = "balloon";
        balloons[size_t(i)] = Balloon{};
        b->onTouch = [this, i](eng::TouchEvent& e) { return balloonTouch(i, e); };
        Balloonimages[size_t(i)] = b;
        auto s = namedImage(
            *dg, "images/tools/effects/balloonsplash_" + std::to_string(rnd(balloons_, 1, 3)) + ".png", 64, 64, 0);
        s->name = "balloonsplash";
        Balloonsplash[size_t(i)] = s;
        eng::Group& emitterParent = sceneView ? *sceneView : *above;
        balloonsplashemitters.push_back(
            newStoppedEmitter(stage.h.particles, balloons_.random(), emitterParent, "dirtparticles2.json"));
    }
}

void Shows::buildOil() {
    auto sceneView = stage.view.lock();
    if (!sceneView) return;
    // The drops go behind the can, so the stream comes out from under the spout's mouth.
    auto drops = sceneView->make<eng::Group>();
    drops->name = "oildroplets";
    oildroplets = drops;
    auto specks = sceneView->make<eng::Group>();
    specks->name = "oilspecks";
    auto can = namedImage(*sceneView, "images/tools/oilemitter.png", 128, 128, 1);
    can->name = "oilemitter";
    can->x = 0.5f * stage.h.W;
    // Parked at y -160, which is 128 units above the -32 it pours from. StartOilDusche brings it
    // down, and pour sends it back to this same height.
    can->y = -32 - 128;
    can->isVisible = false;
    oilemitter = can;
    // An unseen obstacle: alpha 0 hides the circle, while its physics body of the same radius, 24,
    // gives the drops something to splash on. The swings move it about, and swingA returns it to
    // this starting place when the show is over.
    auto catcher = sceneView->make<eng::Circle>(24.0f);
    catcher->name = "oilcatcher";
    catcher->alpha = 0;
    catcher->x = 0.2f * stage.h.W;
    catcher->y = 0.5f * stage.h.H;
    oilcatcher = catcher;
    // Without a physics world the can and the catcher still exist, but OilDusche and oilOnCar stay
    // null. The code that uses them tests for that, so the show then runs its course without
    // drops.
    if (!stage.h.physics) return;
    eng::OutlineOptions opt;
    opt.coarseness = 2;
    const auto oiloutline = eng::traceImageOutline(stage.h.engine.stage.images(), *can, opt);
    stage.h.physics->addOutline(*can, oiloutline, {.friction = 0.5f, .bounce = 0.3f});
    stage.h.physics->addCircle(*catcher, 24, {.friction = 0.5f, .bounce = 0.5f});
    eng::ParticleSystemDef def;
    def.radius = 3;
    OilDusche = std::make_unique<eng::ParticleSystem>(
        *stage.h.physics, def, [g = eng::Ref<eng::Group>(drops)](const eng::ParticleSpawn& p) -> std::shared_ptr<eng::DisplayObject> {
            // The drops' group is held weakly; once it is gone, no picture is made for a new drop.
            auto parent = g.lock();
            return parent ? makeOilDrop(*parent, p) : nullptr;
        });
    OilDusche->setLook(stretchOilDrop);
    // This must be the same drops group the particle system fills, because OilOnCar ignores
    // contacts with objects that are not children of it.
    oilOnCar = std::make_unique<OilOnCar>(*stage.h.physics, stage.h.engine.stage.images(), *drops, *specks);
    // Droplets that fell out of sight are gone for good: the screen's current edges, not the content's,
    // so a wider window still sees them land.
    OilDusche->setArea([&screen = stage.h.engine.screen, W = stage.h.W, H = stage.h.H] {
        // The edges are read anew on each call, since the screen is held by reference while W and
        // H are copied. With W 480 and soX -44, the area runs from -44 to 524.
        return eng::Bounds{screen.soX(), screen.soY(), W - screen.soX(), H - screen.soY()};
    });
}

// Makes two separate sets: pieces that fall in front of everything in the upper group, and pieces
// that lie on the car in the dirt group. Both are made once, hidden, and reused by each confetti
// show.
void Shows::buildConfetti(const eng::Ref<eng::Group>& aboveRef, const eng::Ref<eng::Group>& dirt) {
    auto above = aboveRef.lock();
    auto dg = dirt.lock();
    if (!above || !dg) return;
    konfettisheet = eng::ImageSheet::grid("images/tools/effects/konfettisheet@2x.png", 64, 64, 256, 8);
    const auto& rows = confettiRows();
    for (int i = 0; i < kFallingConfetti; ++i) {
        const auto& row = rows[size_t(rnd(confetti_, 1, 5) - 1)];
        eng::SpriteSequence seq{.name = row.name, .frames = row.frames, .timeMs = row.timeMs, .loopCount = 0};
        auto s = above->make<eng::Sprite>(konfettisheet, std::vector<eng::SpriteSequence>{seq});
        s->name = "konfetti";
        s->tint = {row.r, row.g, row.b, 1};
        s->y = stage.h.soY - s->height();
        s->isVisible = false;
        falling.push_back(s);
    }
    for (int i = 0; i < kCarConfetti; ++i) {
        // All eight frames in one sequence that is not played; setFrame below picks the one
        // picture this piece keeps.
        eng::SpriteSequence still{.name = "still", .start = 1, .count = 8, .timeMs = 0, .loopCount = 1};
        auto s = dg->make<eng::Sprite>(konfettisheet, std::vector<eng::SpriteSequence>{still});
        s->setFrame(rnd(confetti_, 1, 8));
        s->name = "konfettioncar";
        s->xScale = s->yScale = float(rnd(confetti_, 3, 5)) / 10;
        const auto& row = rows[size_t(rnd(confetti_, 1, 5) - 1)];
        s->tint = {row.r, row.g, row.b, 1};
        // For pieces on the car, alpha 0 means not there: blowConfetti skips them until
        // showkonfetti fades them in.
        s->alpha = 0;
        konfettioncar.push_back(s);
        // Kept in step with konfettioncar: entry n tells whether piece n is being blown away.
        konfettiMoving.push_back(false);
    }
}

// ---------------------------------------------------------------- balloons

void Shows::ShowBalloons() {
    // Sends up all the balloons at once, each with its own place, colour and speed. The count of
    // finished flights decides when the show is over.
    balloonsFinished = 0;
    const float W = stage.h.W, H = stage.h.H, soY = stage.h.soY;
    for (int i = maxballoons - 1; i >= 0; --i) {
        auto b = Balloonimages[size_t(i)].lock();
        auto s = Balloonsplash[size_t(i)].lock();
        if (!b) {
            // A missing balloon is counted at once, so that the flights of the others can still
            // bring the total up to maxballoons.
            ++balloonsFinished;
            continue;
        }
        Balloon& data = balloons[size_t(i)];
        data.tapallowed = true;
        b->x = float(rnd(balloons_, 1, int(W)));
        // v lies between about 0.5 and 1 and sets the shade. Kind 5 gives yellow to orange (1, v,
        // 0.1), kind 6 red (v, 0.1, 0.1) and kind 7 blue (0.2, 0.2, v).
        const float v = float(rnd(balloons_, 128, 255)) / 255;
        const int kind = rnd(balloons_, 5, 7);
        const float r = kind == 5 ? 1 : kind == 6 ? v : 0.2f;
        const float g = kind == 5 ? v : kind == 6 ? 0.1f : 0.2f;
        const float bl = kind == 5 ? 0.1f : kind == 6 ? 0.1f : v;
        b->setFillColor(r, g, bl);
        // The colour is remembered because the splash, and later the washing spray, take it over
        // from the balloon.
        if (s) data.r = r, data.g = g, data.b = bl;
        b->y = H - soY + 32;
        b->alpha = 1;
        // The flight goes from 32 units below the bottom edge to 32 above the top. A popped
        // balloon is merely invisible and flies on, so its end is still counted; the show
        // therefore lasts as long as its slowest flight, up to 9 seconds, even if all are popped
        // early.
        balloons_.tween(*b, {{"y", soY - 32}},
                        {.timeMs = double(rnd(balloons_, 3000, 9000)), .easing = eng::easing::inQuad, .onComplete = [this, i] {
                             if (auto bb = Balloonimages[size_t(i)].lock()) bb->alpha = 0;
                             if (++balloonsFinished == maxballoons) stage.h.SpecialActionActive = false;
                         }});
    }
}

// The focus taken when the touch begins keeps its later phases coming to this balloon, and must be
// given back on both Ended and Cancelled. Returning true marks the touch as handled, also for a
// balloon already popped.
bool Shows::balloonTouch(int i, eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
        stage.h.engine.touch.setFocus(e.target, e.id);
        // tapallowed allows one pop per flight; ShowBalloons sets it again for the next show.
        if (e.target && balloons[size_t(i)].tapallowed) {
            balloons[size_t(i)].tapallowed = false;
            e.target->alpha = 0;
            splash(i + 1);
        }
    } else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
        stage.h.engine.touch.setFocus(nullptr, e.id);
    }
    return true;
}

// Counts balloons from 1, hence the i + 1 in balloonTouch and the b - 1 here. Each balloon has a
// single splash, so popping it in a later show moves the old splash instead of adding another.
void Shows::splash(int b) {
    if (b < 1 || b > maxballoons) return;
    stage.h.audio.stop(20);
    stage.play("action12", 20);
    auto balloon = Balloonimages[size_t(b - 1)].lock();
    auto s = Balloonsplash[size_t(b - 1)].lock();
    if (!balloon || !s) return;
    s->alpha = 0;
    const Balloon& data = balloons[size_t(b - 1)];
    s->setFillColor(data.r, data.g, data.b);
    s->xScale = s->yScale = 0.2f;
    // The splash is placed relative to a point at half the width and 0.35 of the height, plus 16
    // units up. With W 480 and H 320, a balloon at (300, 200) gives a splash at (60, 72).
    const eng::Vec2 p = balloon->localToContent(0, 0);
    s->x = p.x - 0.5f * stage.h.W;
    s->y = p.y - (0.35f * stage.h.H + 16);
    s->toFront();
    s->alpha = 1;
    balloons_.tween(*s, {{"xScale", 1}, {"yScale", 1}}, {.timeMs = 210, .easing = eng::easing::outQuad});
}

// Washes the splashes with the tool's circle, which may be null. One that stays under the circle
// loses 0.025 of its opacity per call and is gone after about 40 calls.
void Shows::washSplashes(std::shared_ptr<eng::Circle> circle) {
    for (size_t n = 0; n < Balloonsplash.size() && n < balloonsplashemitters.size(); ++n) {
        auto s = Balloonsplash[n].lock();
        auto em = balloonsplashemitters[n].lock();
        if (!s || !em) continue;
        // Comes before the circle test, so the spray of a splash that is washed away stops even
        // when no circle is given.
        if (s->alpha <= 0) {
            em->stop();
            continue;
        }
        if (!circle) continue;
        const eng::Vec2 p = circle->localToContent(0, 0);
        // Two positions are needed for one circle: this one in the splash's coordinates, for the
        // overlap test, and q below in those of the emitter's parent, for the spray.
        const eng::Vec2 at{p.x - 0.5f * stage.h.W, p.y - 0.35f * stage.h.H};
        eng::Vec2 q = p;
        if (auto* parent = em->parent()) q = parent->contentToLocal(p.x, p.y);
        em->x = q.x;
        em->y = q.y;
        em->toFront();
        if (hasCollidedCircle({circle.get(), at}, s.get())) {
            s->alpha = lowered(s->alpha, 0.025f);
            // Started only from the stopped state, so a running spray is not restarted on each
            // call; the colour is set first, so that it sprays in the splash's colour from the
            // beginning.
            if (em->state() == eng::Emitter::State::Stopped) {
                setemittercolor(em.get(), balloons[n].r, balloons[n].g, balloons[n].b);
                em->start();
            }
        } else if (em->state() != eng::Emitter::State::Stopped) {
            em->stop();
        }
    }
}

// ---------------------------------------------------------------- oil shower

void Shows::StartOilDusche() {
    // Both counters are reset because the same objects serve every shower. The can then slides in
    // for a second, and only on arrival do the pouring, the darkening oil film and the swinging
    // begin, side by side.
    dropletSize = 8;
    oilRounds = 0;
    stage.play("action14", 22, -1);
    auto can = oilemitter.lock();
    if (!can) {
        stage.h.SpecialActionActive = false;
        return;
    }
    can->isVisible = true;
    // The car becomes solid before the first drops fall; pour takes its body away again at the end
    // of the show.
    if (auto car = rig.mainobject.lock(); car && oilOnCar) oilOnCar->raise(*car);
    oil_.tween(*can, {{"y", -32}}, {.timeMs = 1000, .easing = eng::easing::outQuad, .onComplete = [this] {
                                       oil_.after(double(rnd(oil_, 20, 90)), [this] { pour(); });
                                       if (auto oil = rig.dirtlayers[3].lock()) oil_.tween(*oil, {{"alpha", 1}}, {.timeMs = 3300});
                                       swingA();
                                   }});
}

// One round of the pour: it asks for a group of drops 10 ms later and books the next round after
// 20 to 90 ms. The last of the kOilRounds rounds sends the can away instead, after 3.5 seconds in
// which the drops can land; the show ends 2 seconds after that, when the can is out of sight.
void Shows::pour() {
    oil_.after(10, [this] { emitDroplets(); });
    ++oilRounds;
    if (oilRounds < kOilRounds) {
        oil_.after(double(rnd(oil_, 20, 90)), [this] { pour(); });
        return;
    }
    auto can = oilemitter.lock();
    if (!can) return;
    oil_.tween(*can, {{"y", -32 - 128}}, {.timeMs = 2000, .delayMs = 3500, .easing = eng::easing::outQuad,
                                          .onComplete = [this] {
                                           if (auto c = oilemitter.lock()) c->isVisible = false;
                                           // Whatever still rests on the can or the catcher goes with it.
                                           if (OilDusche) OilDusche->clear();
                                           if (oilOnCar) oilOnCar->lower();
                                           stage.h.SpecialActionActive = false;
                                           stage.h.audio.stop(22);
                                       }});
}

// The oil pours from the spout on the side the can tips to, out along the spout: tipped left, the left
// spout comes down and the stream arcs towards the catcher on that side.
Shows::Pour Shows::pourFrom(float canX, float canY, float rotation) {
    // An upright can, with rotation 0, pours from the right spout. The spout's mouth and direction
    // are mirrored by side and then turned by the can's rotation, so the stream follows the swing.
    const float side = rotation < 0 ? -1.0f : 1.0f;
    const float rad = rotation * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
    const float tx = side * kSpoutX, ty = kSpoutY, dx = side * kSpoutDirX, dy = kSpoutDirY;
    // Oil runs out of the mouth, it is not squirted: from a spout still pointing up it spills sideways
    // (thrown upwards it would fall back onto the can and ride there).
    return {canX + cs * tx - sn * ty, canY + sn * tx + cs * ty, kPourSpeed * (cs * dx - sn * dy),
            std::max(0.0f, kPourSpeed * (sn * dx + cs * dy))};
}

// Releases one group of drops at the spout's present position. The half size alternates between 8
// and 6, less 0 or 1 at random, so groups measure 8 or 7, then 6 or 5, and the stream looks
// uneven.
void Shows::emitDroplets() {
    ++dropletGroups;
    const int c = rnd(oil_, 1, 25);
    const float half = float(dropletSize - rnd(oil_, 0, 1));
    dropletSize = dropletSize == 8 ? 6 : 8;
    if (!OilDusche) return;
    eng::ParticleGroupDef g;
    auto can = oilemitter.lock();
    const Pour p = can ? pourFrom(can->x, can->y, can->rotation) : pourFrom(0.5f * stage.h.W, -32, 0);
    g.x = p.x;
    g.y = p.y;
    g.vx = p.vx;
    g.vy = p.vy;
    g.halfWidth = g.halfHeight = half;
    // Only a slight red tinge, at most 25/255 or about 0.1; makeOilDrop adds it to the bead's
    // light tint, giving a red of up to about 0.85. The 0.75 becomes the bead's opacity.
    g.color = {float(c) / 255, 0, 0, 0.75f};
    OilDusche->createGroup(g);
}

// swingA and swingB call each other as each 1.2 second turn ends. The end of the show is noticed
// here alone, so a turn to the right is completed first; the catcher then goes back to its
// starting place.
void Shows::swingA() {
    auto can = oilemitter.lock();
    auto catcher = oilcatcher.lock();
    if (!can || !catcher) return;
    const float W = stage.h.W, H = stage.h.H;
    if (!stage.h.SpecialActionActive) {
        oil_.tween(*catcher, {{"x", 0.2f * W}, {"y", 0.5f * H}}, {.timeMs = 800, .easing = eng::easing::inOutQuad});
        return;
    }
    oil_.tween(*can, {{"rotation", -45}}, {.timeMs = 1200, .easing = eng::easing::inOutQuad, .onComplete = [this] { swingB(); }});
    // The catcher moves to the side the can tips to, between 0.2 and 0.4 of the width. Its time of
    // at most 1150 ms stays below the can's 1200, so this move is over before the next swing
    // starts another on the same object.
    oil_.tween(*catcher, {{"x", W * float(rnd(oil_, 2, 4)) / 10}, {"y", 0.5f * H + float(rnd(oil_, 2, 48))}},
               {.timeMs = double(rnd(oil_, 800, 1150)), .easing = eng::easing::inOutQuad});
}

// The mirror of swingA: the catcher goes to between 0.6 and 0.8 of the width, slightly above the
// middle instead of below it.
void Shows::swingB() {
    auto can = oilemitter.lock();
    auto catcher = oilcatcher.lock();
    if (!can || !catcher) return;
    const float W = stage.h.W, H = stage.h.H;
    oil_.tween(*can, {{"rotation", 45}}, {.timeMs = 1200, .easing = eng::easing::inOutQuad, .onComplete = [this] { swingA(); }});
    oil_.tween(*catcher, {{"x", W * float(rnd(oil_, 6, 8)) / 10}, {"y", 0.5f * H - float(rnd(oil_, 4, 48))}},
               {.timeMs = double(rnd(oil_, 600, 1150)), .easing = eng::easing::inOutQuad});
}

// ---------------------------------------------------------------- confetti

void Shows::showkonfetti() {
    // Runs two things together: falling pieces, whose landings decide when the show is over, and
    // pieces on the car, which fade in after 3 to 7 seconds as if they had just come down.
    confettiLanded = 0;
    stage.play("action15", 23, 0, 2000);
    const float W = stage.h.W, H = stage.h.H, soX = stage.h.soX, soY = stage.h.soY;
    for (auto& r : konfettioncar) {
        auto p = r.lock();
        if (!p) continue;
        p->toFront();
        // Clears what an earlier show left on the car before the pieces are given new places.
        p->alpha = 0;
    }
    for (auto& r : konfettioncar) {
        auto p = r.lock();
        if (!p) continue;
        // Drawn in screen units and then shifted to the car's coordinates. With W 480 and H 320, x
        // runs from -144 to 144 and y from -80 to 144.
        p->x = float(rnd(confetti_, int(0.2f * W), int(0.8f * W))) - 0.5f * W;
        p->y = float(rnd(confetti_, int(0.1f * H), int(0.8f * H))) - 0.35f * H;
        confetti_.tween(*p, {{"alpha", 1}}, {.timeMs = 220, .delayMs = double(rnd(confetti_, 3000, 7000))});
    }
    for (auto& r : falling) {
        auto s = r.lock();
        if (!s) {
            // Counted as landed, so that the remaining pieces can still complete the total.
            ++confettiLanded;
            continue;
        }
        s->x = float(rnd(confetti_, int(soX), int(W - soX)));
        s->xScale = s->yScale = 0.5f - float(rnd(confetti_, 0, 3)) / 10;
        s->y = soY - s->height();
        s->isVisible = true;
        s->play();
        // Falls of 2 to 9 seconds after a delay of up to 1 second put the last landing within
        // about 10 seconds. The callback holds the sprite weakly and counts the landing even if
        // the sprite is gone.
        confetti_.tween(*s, {{"y", H - soY + 64}},
                {.timeMs = double(rnd(confetti_, 2000, 9000)), .delayMs = double(rnd(confetti_, 1, 1000)), .easing = eng::easing::inQuad,
                 .onComplete = [this, w = eng::Ref<eng::Sprite>(s)] {
                     if (auto ss = w.lock()) {
                         ss->pause();
                         ss->isVisible = false;
                     }
                     if (++confettiLanded == kFallingConfetti) stage.h.SpecialActionActive = false;
                 }});
    }
}

// Works only while tool 9 is the current one. A visible piece touched by the circle is sent off to
// the left and hidden at the end of its flight.
void Shows::blowConfetti(std::shared_ptr<eng::Circle> circle) {
    if (stage.currenttool != 9) return;
    if (!circle) return;
    const eng::Vec2 p = circle->localToContent(0, 0);
    const eng::Vec2 at{p.x - 0.5f * stage.h.W, p.y - 0.35f * stage.h.H};
    for (size_t n = 0; n < konfettioncar.size(); ++n) {
        auto piece = konfettioncar[n].lock();
        if (!piece || piece->alpha <= 0) continue;
        // The flag keeps a piece already in flight from getting a second tween on each further
        // call.
        if (konfettiMoving[n] || !hasCollidedCircle({circle.get(), at}, piece.get())) continue;
        konfettiMoving[n] = true;
        // In the car's coordinates, whose zero lies at half the width, this is well past the left
        // edge: with W 480 the target of -544 is -304 on the screen.
        confetti_.tween(*piece, {{"x", -stage.h.W - 64}},
                        {.timeMs = 2550, .easing = eng::easing::outQuad, .onComplete = [this, n] {
                             if (auto pp = konfettioncar[n].lock()) {
                                 pp->alpha = 0;
                                 konfettiMoving[n] = false;
                             }
                         }});
    }
}

}  // namespace cw
