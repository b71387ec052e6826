// Show buttons: prices, refusal and locks of the launch; the balloon, oil-shower and confetti shows.
#include <algorithm>
#include <cmath>

#include "engine/media/media.h"
#include "game/level/aquarium/aquarium.h"
#include "game/level/dragon/dragon.h"
#include "game/level/magnifier/magnifier.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/alerts.h"
#include "game/level/shows/shows.h"
#include "game/level/tools/toolbox.h"
#include "tests/game/level/level_fixture.h"

namespace cw::test {
namespace {

struct ShowsTest : LevelFixture {
    std::shared_ptr<eng::Group> overlay = std::make_shared<eng::Group>();
    eng::Alerts alerts{overlay};

    void ready(const std::string& lang = "en", int car = 1) {
        build(car, lang);
        host->alerts = &alerts;
        runFor(4200);
        ASSERT_EQ(buttonsactive, 1);
        ASSERT_TRUE(level->shows);
    }
    Shows& sp() { return *level->shows; }
    void setStars(int n) { level->meters.starcountnumbertopright = n; }
    int stars() const { return level->meters.starcountnumbertopright; }
    void press(int n) { level->selection.selecttool(n, level->selection.currenttool, n); }
    // Runs until the running show has cleared the flag; false if it did not within the limit.
    bool runUntilIdle(double limitMs) {
        const double end = engine.clock.nowMs() + limitMs;
        while (SpecialActionActive && engine.clock.nowMs() < end) engine.step();
        return !SpecialActionActive;
    }
};

TEST_F(ShowsTest, PricesPerButton) {
    const std::pair<int, int> table[] = {{11, 30}, {12, 20}, {13, 15}, {14, 10}, {15, 5}, {10, 0}};
    for (auto [n, p] : table) EXPECT_EQ(Shows::price(n), p) << n;
}

TEST_F(ShowsTest, ExactPriceStartsAndSavesZeroOneBelowShowsTheAlertAndKeepsTheTotal) {
    ready();
    const int tool = level->selection.currenttool;
    setStars(4);
    written.clear();
    press(15);
    EXPECT_FALSE(SpecialActionActive);
    EXPECT_EQ(stars(), 4);
    EXPECT_TRUE(written.empty());
    ASSERT_TRUE(alerts.isOpen());
    EXPECT_EQ(alerts.describe()["title"], "Not enough stars!");
    EXPECT_EQ(alerts.describe()["message"], "You need to collect more stars to start this Action!");
    EXPECT_EQ(alerts.describe()["buttons"], nlohmann::json::array({"O.k."}));
    alerts.press(1);
    EXPECT_FALSE(SpecialActionActive);

    setStars(5);
    press(15);
    EXPECT_TRUE(SpecialActionActive);
    EXPECT_EQ(stars(), 0);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), 0);
    EXPECT_FALSE(alerts.isOpen());
    EXPECT_EQ(level->selection.currenttool, tool);
}

TEST_F(ShowsTest, EachButtonStartsItsOwnShowAtItsPriceWithTheFlagAlreadySet) {
    ready();
    for (int n = 11; n <= 15; ++n) {
        std::vector<int> started;
        for (int k = 11; k <= 15; ++k)
            level->shows->show(k)->start = [&, k] {
                EXPECT_TRUE(SpecialActionActive) << "set before the show starts";
                EXPECT_EQ(stars(), 0) << "paid before the show starts";
                started.push_back(k);
            };
        setStars(Shows::price(n));
        press(n);
        EXPECT_EQ(started, std::vector<int>{n});
        EXPECT_EQ(written.back(), 0);
        SpecialActionActive = false;
    }
}

TEST_F(ShowsTest, TheAquariumLaunchPlaysOnlyTheRushOfTheWater) {
    ready();
    level->shows->show(13)->start = [] {};
    setStars(15);
    press(13);
    EXPECT_TRUE(audio.isPlaying(21));
    runFor(1500);
    EXPECT_TRUE(audio.isPlaying(21));
    runFor(40);
    EXPECT_FALSE(audio.isPlaying(21));
}

TEST_F(ShowsTest, ANewLevelStartsIdleAfterOneLeftDuringAShow) {
    ready();
    setStars(50);
    press(14);
    runFor(2000);
    ASSERT_TRUE(SpecialActionActive);
    level->deletestuff();
    level.reset();
    ready();
    EXPECT_FALSE(SpecialActionActive);
    setStars(10);
    press(14);
    EXPECT_TRUE(SpecialActionActive);
    EXPECT_EQ(stars(), 0);
}

// The alert speaks the child's language: a tag with words of its own, else its language's, else English.
TEST_F(ShowsTest, TooFewStarsAlertSpeaksTheTextLanguage) {
    const struct {
        const char* lang;
        const char* title;
        const char* message;
        const char* button;
    } cases[] = {
        {"de", "Nicht genug Sterne!", "Du brauchst mehr Sterne, um diese Aktion zu starten!", "O.k."},
        {"zh-Hant", "星星不夠！", "你需要更多星星才能開始這個表演！", "好"},
        {"pt-BR", "Estrelas insuficientes!", "Precisas de mais estrelas para começar esta ação!", "OK"},
        {"ar", "النجوم غير كافية!", "تحتاج إلى نجوم أكثر لبدء هذا العرض!", "حسنًا"},
        {"sr", "Not enough stars!", "You need to collect more stars to start this Action!", "O.k."},
    };
    for (const auto& c : cases) {
        ready(c.lang);
        setStars(0);
        press(12);
        ASSERT_TRUE(alerts.isOpen()) << c.lang;
        EXPECT_EQ(alerts.describe()["title"], c.title) << c.lang;
        EXPECT_EQ(alerts.describe()["message"], c.message) << c.lang;
        EXPECT_EQ(alerts.describe()["buttons"], nlohmann::json::array({c.button})) << c.lang;
        alerts.press(1);
        level->deletestuff();
        level.reset();
    }
}

TEST_F(ShowsTest, WhileAShowRunsOtherButtonsNeitherChargeNorAlert) {
    ready();
    setStars(100);
    press(12);
    ASSERT_TRUE(SpecialActionActive);
    EXPECT_EQ(stars(), 80);
    for (int n : {12, 14, 15}) press(n);
    EXPECT_EQ(stars(), 80);
    EXPECT_FALSE(alerts.isOpen());
    setStars(0);
    press(15);  // too few stars, but the running show wins: still no message
    EXPECT_FALSE(alerts.isOpen());
}

TEST_F(ShowsTest, AMissingShowIsRefusedWithoutCharge) {
    ready();
    level->shows->show(12)->start = nullptr;
    setStars(50);
    press(12);
    EXPECT_FALSE(SpecialActionActive);
    EXPECT_EQ(stars(), 50);
    EXPECT_FALSE(alerts.isOpen());
}

TEST_F(ShowsTest, ThirtyStarsBuyConfettiSixTimesThenTheAlert) {
    ready();
    setStars(30);
    for (int i = 0; i < 6; ++i) {
        press(15);
        ASSERT_TRUE(SpecialActionActive) << i;
        // The last piece lands at most 1000 + 9000 ms after the launch.
        ASSERT_TRUE(runUntilIdle(10100)) << i;
    }
    EXPECT_EQ(stars(), 0);
    press(15);
    EXPECT_TRUE(alerts.isOpen());
}

TEST_F(ShowsTest, UntouchedBalloonsRiseOutAndLeaveNoSplash) {
    ready();
    setStars(20);
    press(12);
    for (size_t i = 0; i < Shows::maxballoons; ++i) {
        auto b = sp().Balloonimages[i].lock();
        EXPECT_FLOAT_EQ(b->alpha, 1);
        EXPECT_FLOAT_EQ(b->y, 320 + 32);
        EXPECT_TRUE(sp().balloons[i].tapallowed);
    }
    runFor(2900);
    EXPECT_TRUE(SpecialActionActive) << "no balloon arrives before 3000 ms";
    ASSERT_TRUE(runUntilIdle(6200));
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(sp().Balloonimages[i].lock()->alpha, 0);
        EXPECT_FLOAT_EQ(sp().Balloonimages[i].lock()->y, -32);
        EXPECT_FLOAT_EQ(sp().Balloonsplash[i].lock()->alpha, 0);
    }
}

TEST_F(ShowsTest, ATouchedBalloonBurstsOnceIntoASplashOfItsColour) {
    ready();
    setStars(20);
    press(12);
    runFor(1500);
    // The topmost balloon is the one the touch finds; take the first still in view.
    std::shared_ptr<eng::Image> b;
    for (auto& r : sp().Balloonimages)
        if (auto x = r.lock(); x->y < 300 && x->y > 20 && x->x > 30 && x->x < 450) b = x;
    ASSERT_TRUE(b) << "a balloon in view";
    const eng::Vec2 p = b->localToContent(0, 0);
    engine.queueTouch(1, eng::TouchPhase::Began, p.x, p.y);
    engine.step();
    // Another balloon may sit on top of it; find the one that burst.
    int burst = 0;
    for (size_t i = 0; i < Shows::maxballoons; ++i)
        if (!sp().balloons[i].tapallowed) burst = int(i) + 1;
    ASSERT_NE(burst, 0);
    auto balloon = sp().Balloonimages[size_t(burst - 1)].lock();
    auto s = sp().Balloonsplash[size_t(burst - 1)].lock();
    EXPECT_FLOAT_EQ(balloon->alpha, 0);
    EXPECT_FLOAT_EQ(s->alpha, 1);
    EXPECT_NEAR(s->x, balloon->localToContent(0, 0).x - 240, 40);
    const Shows::Balloon& colour = sp().balloons[size_t(burst - 1)];
    EXPECT_FLOAT_EQ(s->fill.color.r, colour.r);
    EXPECT_FLOAT_EQ(s->fill.color.g, colour.g);
    EXPECT_FLOAT_EQ(s->fill.color.b, colour.b);
    EXPECT_FLOAT_EQ(balloon->fill.color.r, colour.r);
    engine.queueTouch(1, eng::TouchPhase::Ended, p.x, p.y);
    runFor(300);
    EXPECT_NEAR(s->xScale, 1, 1e-4);
    // A second touch on the burst one does nothing more.
    s->alpha = 0.5f;
    eng::TouchEvent again{.phase = eng::TouchPhase::Began, .target = balloon.get()};
    EXPECT_TRUE(sp().balloonTouch(burst - 1, again));
    EXPECT_FLOAT_EQ(s->alpha, 0.5f);
}

TEST_F(ShowsTest, TheJetWashesASplashOnlyWhileItsStreamRunsOverIt) {
    ready();
    auto circle = level->al_gfx.tool6hitcircle.lock();
    auto jet = level->al_gfx.tool6strahl.lock();
    auto s = sp().Balloonsplash[0].lock();
    auto em = level->shows->balloonsplashemitters[0].lock();
    s->alpha = 1;
    const eng::Vec2 c = circle->localToContent(0, 0);
    s->x = c.x - 240;
    s->y = c.y - 112;
    runFor(50);
    EXPECT_FLOAT_EQ(s->alpha, 1) << "no stream, no washing";
    EXPECT_EQ(em->state(), eng::Emitter::State::Stopped);
    jet->start();
    engine.step();
    EXPECT_NEAR(s->alpha, 0.975, 1e-4);
    EXPECT_NE(em->state(), eng::Emitter::State::Stopped);
    EXPECT_TRUE(level->tools.jet.soundcheckvar) << "the hard spray starts with it";
    // Off the splash: the dirt particles stop.
    s->x += 200;
    engine.step();
    EXPECT_EQ(em->state(), eng::Emitter::State::Stopped);
    const float a = s->alpha;
    engine.step();
    EXPECT_FLOAT_EQ(s->alpha, a);
    // Back on: gone after 40 frames of jet.
    s->x -= 200;
    for (int i = 0; i < 45; ++i) engine.step();
    EXPECT_FLOAT_EQ(s->alpha, 0);
    engine.step();
    EXPECT_EQ(em->state(), eng::Emitter::State::Stopped);
}

TEST_F(ShowsTest, OilShowerPoursNinetyNineGroupsThenTheCanGoesBackUp) {
    ready();
    setStars(10);
    press(14);
    auto can = sp().oilemitter.lock();
    EXPECT_TRUE(can->isVisible);
    EXPECT_TRUE(audio.isPlaying(22));
    runFor(1010);
    EXPECT_FLOAT_EQ(can->y, -32);
    // 99 rounds of at most 90 ms, the wait and the rise.
    ASSERT_TRUE(runUntilIdle(99 * 90 + 3500 + 2000 + 200));
    EXPECT_EQ(sp().dropletGroups, 99);
    EXPECT_FALSE(can->isVisible);
    EXPECT_FLOAT_EQ(can->y, -32 - 128);
    EXPECT_FLOAT_EQ(level->rig.dirtlayers[3].lock()->alpha, 1);
    EXPECT_FALSE(audio.isPlaying(22));
    // The swing sees the flag down and the catcher goes home.
    runFor(2500);
    auto catcher = sp().oilcatcher.lock();
    EXPECT_FLOAT_EQ(catcher->x, 0.2f * 480);
    EXPECT_FLOAT_EQ(catcher->y, 160);
}

// The big pictures of the oil (its layer and the can) and the aquarium (and the dragon's soot, where it loads) are not kept while their show waits: the launch
// calls them, starts the show only once they are ready (or after a second at most), and lets them go again
// once the show is over.
TEST_F(ShowsTest, AShowStartsOnceItsBigPicturesAreReadyAndLetsThemGoWhenOver) {
    ready();
    struct Case {
        int button;
        std::vector<eng::DisplayObject*> pictures;
    };
    const Case cases[] = {
        {14, {level->rig.dirtlayers[3].lock().get(), sp().oilemitter.lock().get()}},
        {13, {level->aquarium->fillwater.lock().get(), level->aquarium->fillwater1.lock().get(),
              level->aquarium->fillwater2.lock().get(), level->rig.dirtlayers[2].lock().get()}},
    };
    int readyAfter = 0;  // calls of the hook still to answer "not yet"
    std::vector<const eng::DisplayObject*> asked;
    engine.stage.setTexturesReadyHook([&](const eng::DisplayObject& o) {
        asked.push_back(&o);
        return readyAfter-- <= 0;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (auto* p : c.pictures) {
            ASSERT_TRUE(p);
            EXPECT_FALSE(p->keepsHiddenTextures());
        }
        int started = 0;
        sp().show(c.button)->start = [&] {
            ++started;
            for (auto* p : c.pictures) EXPECT_TRUE(p->keepsHiddenTextures()) << "started before they were called";
        };
        setStars(Shows::price(c.button));
        readyAfter = 5;
        asked.clear();
        press(c.button);
        EXPECT_TRUE(SpecialActionActive);
        EXPECT_EQ(stars(), 0);
        EXPECT_EQ(started, 0) << "started before its pictures were ready";
        runFor(200);
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(std::find(asked.begin(), asked.end(), c.pictures[0]) != asked.end());
        runFor(1000);
        for (auto* p : c.pictures) EXPECT_TRUE(p->keepsHiddenTextures()) << "let go while the show runs";
        SpecialActionActive = false;  // the show is over
        runFor(300);
        for (auto* p : c.pictures) EXPECT_FALSE(p->keepsHiddenTextures()) << "kept after the show";
    }
    // Pictures that never come: the show starts all the same, a second late at most.
    int started = 0;
    sp().show(14)->start = [&] { ++started; };
    setStars(10);
    readyAfter = 1 << 30;
    press(14);
    runFor(Shows::kPicturesWaitMs - 100);
    EXPECT_EQ(started, 0);
    runFor(200);
    EXPECT_EQ(started, 1);
    engine.stage.setTexturesReadyHook(nullptr);
}

// A show's own sounds are let go while the level waits for its button (the launch sound and the tools'
// stay): the launch has them decoded again and starts once they are ready, and they go again once the
// show is over.
TEST_F(ShowsTest, AShowsOwnSoundsAreDecodedForItsLaunchAndLetGoWhenOver) {
    realSounds = true;
    ready();
    engine.stage.setTexturesReadyHook([](const eng::DisplayObject&) { return true; });  // a stage drawing ahead
    auto sound = [&](const char* key) { return level->stage.al_sounds.at(key); };
    const std::pair<int, std::vector<const char*>> shows[] = {
        {11, {"action11", "firebreath"}}, {12, {"action12"}}, {14, {"action14"}}, {15, {"action15"}}};
    for (const char* kept : {"action13", "action2", "action9", "click"}) EXPECT_TRUE(audio.ready(sound(kept))) << kept;
    backend->holdDecodes = true;
    for (const auto& [button, keys] : shows) {
        SCOPED_TRACE(button);
        if (!sp().show(button)->start) continue;  // the dragon, where it does not load
        for (const char* k : keys) EXPECT_FALSE(audio.ready(sound(k))) << k << " kept while waiting";
        int started = 0;
        sp().show(button)->start = [&] { ++started; };
        setStars(Shows::price(button));
        press(button);
        runFor(100);
        EXPECT_EQ(started, 0) << "started before its sounds were decoded";
        backend->decoding.clear();
        runFor(50);
        EXPECT_EQ(started, 1);
        for (const char* k : keys) EXPECT_TRUE(audio.ready(sound(k))) << k;
        SpecialActionActive = false;  // the show is over
        runFor(300);
        for (const char* k : keys) EXPECT_FALSE(audio.ready(sound(k))) << k << " kept after the show";
    }
    engine.stage.setTexturesReadyHook(nullptr);
}

// The layers only one tool brings up keep their pictures while that tool is in hand, and only then.
TEST_F(ShowsTest, ToolPicturesAreKeptWhileTheirToolIsInHand) {
    ready();
    auto keeps = [](const eng::Ref<eng::DisplayObject>& r) { return r.lock()->keepsHiddenTextures(); };
    ASSERT_TRUE(level->magnifier);
    const eng::Ref<eng::DisplayObject> drops = level->rig.waterlayers[1], shimmer = level->al_gfx.water1,
                                       bug = level->magnifier->alienbugs[0].sprite, rinse = level->rig.waterlayers[0];
    ASSERT_TRUE(drops.lock() && shimmer.lock() && bug.lock() && rinse.lock());
    struct Case {
        int tool;
        bool drops, shimmer, bug, rinse;
    };
    for (const Case& c : {Case{1, false, false, false, false}, Case{7, true, false, false, false},
                          Case{8, false, true, false, false}, Case{5, false, false, true, false},
                          Case{2, false, false, false, true}, Case{3, false, false, false, false}}) {
        SCOPED_TRACE(c.tool);
        level->selection.selecttool(c.tool, level->selection.currenttool, 0);
        EXPECT_EQ(level->selection.currenttool, c.tool);
        EXPECT_EQ(keeps(rinse), c.rinse);
        EXPECT_EQ(keeps(drops), c.drops);
        EXPECT_EQ(keeps(shimmer), c.shimmer);
        EXPECT_EQ(keeps(bug), c.bug);
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(keeps(level->toolgroups[size_t(n - 1)]), n == c.tool) << "the group of tool " << n;
    }
}

// A picked tool's pictures were let go while another was in hand: it fades in once they are back, a
// little late at most, and of picks made while one waits only the last fades in.
TEST_F(ShowsTest, APickedToolFadesInOnceItsPicturesAreBack) {
    ready();
    int notYet = 0;  // answers of the hook still to be "not yet"
    engine.stage.setTexturesReadyHook([&](const eng::DisplayObject&) { return notYet-- <= 0; });
    auto alpha = [&](int n) { return level->toolgroups[size_t(n - 1)].lock()->alpha; };
    auto pick = [&](int n) { level->selection.selecttool(n, level->selection.currenttool, 0); };
    notYet = 2;
    pick(7);
    EXPECT_FLOAT_EQ(alpha(7), 0);
    runFor(70);
    EXPECT_GT(alpha(7), 0) << "ready after two frames, yet not fading in";
    runFor(400);
    EXPECT_FLOAT_EQ(alpha(7), 1);

    notYet = 1 << 30;  // never ready
    pick(8);
    runFor(ToolSelection::kToolPicturesWaitMs - 20);
    EXPECT_FLOAT_EQ(alpha(8), 0) << "faded in before its pictures were ready";
    runFor(80);
    EXPECT_GT(alpha(8), 0) << "waited past the limit";

    pick(3);
    pick(9);
    runFor(500);
    EXPECT_FLOAT_EQ(alpha(9), 1);
    EXPECT_FLOAT_EQ(alpha(3), 0) << "an earlier pick faded in";
    engine.stage.setTexturesReadyHook(nullptr);
}

// The can tips left while the catcher goes to 0.2-0.4 W, and right while it goes to 0.6-0.8 W: the oil must
// leave the can on that side and head that way, from the spout, clear of the can's body, and above every
// car's roof (the highest stand 6 units under the screen's top).
TEST(OilPour, LeavesTheSpoutOnTheSideTheCanTipsToAndHeadsThatWay) {
    const float W = 480;
    // The can's body hangs this far below the centre it swings about.
    const float hang = 43;
    struct Case {
        float rotation, side;
    };
    for (Case c : {Case{-45, -1}, Case{-20, -1}, Case{45, 1}, Case{20, 1}}) {
        const Shows::Pour p = Shows::pourFrom(0.5f * W, -32, c.rotation);
        const float bodyX = 0.5f * W - hang * std::sin(c.rotation * 3.14159265f / 180);
        EXPECT_GT(c.side * (p.x - bodyX), 40) << c.rotation << ": not from the spout on that side";
        EXPECT_GT(c.side * p.vx, 50) << c.rotation << ": not heading towards the catcher's side";
        EXPECT_LT(p.y, 3) << c.rotation << ": not above the roofs";
        if (std::fabs(c.rotation) == 45) {
            EXPECT_GT(p.y, -6) << "at full tip the spout reaches the screen's top";
        }
    }
    // Falling under the world's gravity (6 m/s2 at 60 units a metre) to the catcher's height, the stream
    // lands where the catcher is sent.
    for (float side : {-1.0f, 1.0f}) {
        const Shows::Pour p = Shows::pourFrom(0.5f * W, -32, side * 45);
        const float g = 360, drop = 0.5f * 320 + 24 - p.y;
        const float t = (-p.vy + std::sqrt(p.vy * p.vy + 2 * g * drop)) / g, x = p.x + p.vx * t;
        if (side < 0) {
            EXPECT_TRUE(x >= 0.2f * W - 24 && x <= 0.4f * W + 24) << x;
        } else {
            EXPECT_TRUE(x >= 0.6f * W - 24 && x <= 0.8f * W + 24) << x;
        }
    }
}

// The oil shower on a running physics world, as the game starts it.
struct OilBodiesTest : ShowsTest {
    eng::PhysicsWorld world;
    struct Stepper : eng::FrameHook {
        eng::PhysicsWorld* world = nullptr;
        void update(double, double dtMs) override { world->update(dtMs); }
    } stepper;
    void SetUp() override {
        ShowsTest::SetUp();
        world.start(60, 0, 6);
        stepper.world = &world;
        engine.lateHooks.push_back(&stepper);
        physics = &world;
    }
    void TearDown() override {
        ShowsTest::TearDown();
        // The level's droplets are the world's: they go first.
        level.reset();
        engine.lateHooks.clear();
    }
};

TEST_F(OilBodiesTest, DropletBodiesLeaveTheWorldAsTheyFallOutOfSightAndWhenTheShowEnds) {
    ready();
    const size_t resting = world.bodyCount();  // the can and the catcher
    setStars(100);
    for (int shower = 1; shower <= 10; ++shower) {
        SCOPED_TRACE(testing::Message() << "shower " << shower);
        press(14);
        ASSERT_TRUE(SpecialActionActive);
        size_t peak = 0;
        const int groupsBefore = sp().dropletGroups;
        while (SpecialActionActive && sp().dropletGroups < groupsBefore + Shows::kOilRounds) {
            engine.step();
            peak = std::max(peak, world.bodyCount());
        }
        EXPECT_GT(peak, resting + 40) << "the shower pours bodies";
        // The can waits before rising: by then the droplets have fallen out of sight.
        runFor(3000);
        EXPECT_LT(world.bodyCount(), resting + 20);
        ASSERT_TRUE(runUntilIdle(5000));
        EXPECT_EQ(world.bodyCount(), resting);
        EXPECT_EQ(sp().oildroplets.lock()->numChildren(), 0u);
    }
    runFor(2000);
    EXPECT_EQ(world.bodyCount(), resting);
}

// The shower over a car drawn from the built images: the car's silhouette is a body while the oil pours.
struct OilOnCarTest : OilBodiesTest, testing::WithParamInterface<int> {
    eng::Media media{eng::AssetPaths({CARWASH_ASSET_DIR})};
    void SetUp() override {
        OilBodiesTest::SetUp();
        engine.stage.setImageSource(&media);
    }
    void TearDown() override {
        OilBodiesTest::TearDown();
        engine.stage.setImageSource(nullptr);
    }
    // Whether a content point lies well inside the car's body: opaque 6 units round it every way.
    static bool deepInside(const eng::Image& car, const eng::Pixels& px, float cx, float cy) {
        for (auto [dx, dy] : {std::pair{6.0f, 0.0f}, {-6.0f, 0.0f}, {0.0f, 6.0f}, {0.0f, -6.0f}}) {
            const eng::Vec2 l = car.contentToLocal(cx + dx, cy + dy);
            const int tx = int((l.x / car.width + car.anchorX) * float(px.width));
            const int ty = int((l.y / car.height + car.anchorY) * float(px.height));
            if (px.alphaAt(tx, ty) < 128) return false;
        }
        return true;
    }
};

// Drops splash off the roof and the bonnet of each car's own shape: many meet it, none sinks into
// the body, and the body is there only while the show runs.
TEST_P(OilOnCarTest, DropsLandOnTheCarsBodyAndNotThroughIt) {
    ready("en", GetParam());
    auto car = level->rig.mainobject.lock();
    ASSERT_TRUE(car);
    const eng::PixelsPtr px = media.pixels(car->file());
    ASSERT_TRUE(px);
    const size_t resting = world.bodyCount();
    setStars(10);
    press(14);
    ASSERT_TRUE(world.hasBody(sp().oilOnCar->body())) << "the car is a body once the show starts";
    int sunk = 0, seen = 0;
    double poured = 0;  // when the last group left the spout
    size_t afterPour = 0;
    while (SpecialActionActive && engine.clock.nowMs() < 30000) {
        engine.step();
        if (poured == 0 && sp().dropletGroups == Shows::kOilRounds) poured = engine.clock.nowMs();
        // Two seconds on, every drop has soaked in or fallen off: none rides the can.
        if (poured > 0 && afterPour == 0 && engine.clock.nowMs() >= poured + 2000) afterPour = world.bodyCount();
        for (const auto& d : sp().oildroplets.lock()->children()) {
            const eng::Mat2D m = d->contentMatrix();
            ++seen;
            if (deepInside(*car, *px, m.tx, m.ty)) ++sunk;
        }
    }
    EXPECT_FALSE(SpecialActionActive);
    EXPECT_GT(seen, 1000);
    EXPECT_EQ(sunk, 0) << "drop positions inside the car's body";
    EXPECT_GT(sp().oilOnCar->landed(), 60) << "drops that met the car";
    EXPECT_EQ(afterPour, resting + 1) << "bodies two seconds after the pour (the car's included)";
    EXPECT_FALSE(world.hasBody(sp().oilOnCar->body()));
    EXPECT_EQ(world.bodyCount(), resting);
}

INSTANTIATE_TEST_SUITE_P(Cars, OilOnCarTest, testing::Values(1, 4, 8, 12));

TEST_F(ShowsTest, CarConfettiAppearAfterThreeToSevenSecondsAndTheDryerBlowsThemOff) {
    ready();
    setStars(5);
    press(15);
    auto shown = [&] {
        return std::count_if(sp().konfettioncar.begin(), sp().konfettioncar.end(),
                             [](auto& r) { return r.lock()->alpha > 0; });
    };
    runFor(2990);
    EXPECT_EQ(shown(), 0);
    runFor(4300);
    EXPECT_EQ(shown(), Shows::kCarConfetti);
    // The dryer selected and resting: a piece under its nozzle flies off left.
    level->selection.currenttool = 9;
    auto circle = level->al_gfx.foencircle.lock();
    const eng::Vec2 c = circle->localToContent(0, 0);
    auto piece = sp().konfettioncar[0].lock();
    piece->x = c.x - 240;
    piece->y = c.y - 112;
    engine.step();
    EXPECT_TRUE(sp().konfettiMoving[0]);
    runFor(2600);
    EXPECT_FLOAT_EQ(piece->x, -480 - 64);
    EXPECT_FLOAT_EQ(piece->alpha, 0);
    EXPECT_FALSE(sp().konfettiMoving[0]);
}

}  // namespace
}  // namespace cw::test
