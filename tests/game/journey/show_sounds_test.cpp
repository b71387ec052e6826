// What a child hears of the bought shows, on the real sounds: each show's sound on its own channel with
// its cut-off, loop and fade-in; the dragon's fire while a finger is on it; a burst for each balloon; and
// a tool switched off during a show silences the show with the tools.
#include <gtest/gtest.h>

#include <optional>

#include "game/level/dragon/dragon.h"
#include "game/level/shows/shows.h"
#include "wash_rig.h"

namespace cw::test {
namespace {

struct ShowSounds : ::testing::Test {
    WashRig w;
    Level& level() { return *w.level; }
    void SetUp() override {
        ASSERT_TRUE(w.level);
        ASSERT_EQ(w.rig.game->buttonsactive, 1);
    }
    // Buys show n as its button would, with exactly its price.
    double buy(int n) {
        level().meters.starcountnumbertopright = Shows::price(n);
        const double t = w.now();
        level().selection.selecttool(n, level().selection.currenttool, n);
        return t;
    }
    // When the playback that started with `play` stopped being heard: its cut-off, or its stop or end.
    std::optional<double> endOf(const nlohmann::json& play) {
        const double t = play["t"].get<double>();
        if (!play["duration"].is_null()) return t + play["duration"].get<double>();
        std::optional<double> end;
        for (const char* kind : {"sound.stop", "sound.end"})
            for (const auto& e : w.on(kind, play["channel"], t + 1))
                if (!end || e["t"].get<double>() < *end) end = e["t"].get<double>();
        return end;
    }
};

TEST_F(ShowSounds, EachShowPlaysOnItsChannelWithItsCutOffLoopAndFadeIn) {
    struct Case {
        int button, channel;
        int loops;
        double heardMs;  // how long until it is cut off; 0: until the show stops it
        double fadeInMs;
        bool endsByItself;  // the aquarium waits for the child to chase every fish away
    } cases[] = {{11, 19, -1, 7990, 0, true},
                 {14, 22, -1, 0, 0, true},
                 {15, 23, 0, 0, 2000, true},
                 {13, 21, 0, 1520, 0, false}};
    for (const auto& c : cases) {
        const double t = buy(c.button);
        w.runFor(500);
        auto plays = w.on("sound.play", c.channel, t);
        ASSERT_FALSE(plays.empty()) << "show " << c.button;
        const auto& p = plays.front();
        EXPECT_LE(p["t"].get<double>() - t, 20) << "show " << c.button << " starts with its sound";
        EXPECT_EQ(p["loops"], c.loops) << "show " << c.button;
        EXPECT_EQ(p["fadeIn"], c.fadeInMs) << "show " << c.button;
        ASSERT_TRUE(w.rig.game->SpecialActionActive);
        w.runFor(c.endsByItself ? 60000 : 3000);
        ASSERT_NE(w.rig.game->SpecialActionActive, c.endsByItself) << "show " << c.button;
        if (c.heardMs > 0) {
            auto end = endOf(p);
            ASSERT_TRUE(end) << "show " << c.button;
            EXPECT_NEAR(*end - p["t"].get<double>(), c.heardMs, 20) << "show " << c.button;
        }
        if (c.loops == -1) {
            EXPECT_FALSE(w.rig.audio->isPlaying(c.channel)) << "show " << c.button << " stopped it";
        }
        w.rig.trace.clear();
    }
}

TEST_F(ShowSounds, TheDragonsFireBurnsOnChannelThirtyWhileAFingerIsOnIt) {
    buy(11);
    w.runFor(2500);
    Dragon* dragon = level().dragon.get();
    ASSERT_TRUE(dragon);
    auto* slotGroup = static_cast<eng::Group*>(dragon->skeletongroup.lock()->child(2));
    const eng::Vec2 body = slotGroup->child(0)->localToContent(0, 0);
    const double down = w.now();
    w.touch(eng::TouchPhase::Began, body.x, body.y);
    w.runFor(600);
    auto fire = w.on("sound.play", 30, down);
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_EQ(fire[0]["loops"], -1);
    EXPECT_TRUE(w.rig.audio->isPlaying(30));
    w.touch(eng::TouchPhase::Ended, body.x, body.y);
    EXPECT_FALSE(w.rig.audio->isPlaying(30));
    EXPECT_TRUE(w.rig.audio->isPlaying(19)) << "the flight goes on";
}

TEST_F(ShowSounds, EveryBalloonBurstsWithItsOwnSoundOnChannelTwenty) {
    buy(12);
    w.runFor(1500);
    auto& shows = *level().shows;
    int bursts = 0;
    for (int tries = 0; tries < 40 && bursts < 3; ++tries) {
        std::shared_ptr<eng::Image> b;
        for (size_t i = 0; i < Shows::maxballoons; ++i)
            if (auto x = shows.Balloonimages[i].lock(); x && shows.balloons[i].tapallowed && x->alpha > 0) {
                const eng::Vec2 p = x->localToContent(0, 0);
                if (p.y < 300 && p.y > 20 && p.x > 30 && p.x < 450) b = x;
            }
        if (!b) {
            w.runFor(200);
            continue;
        }
        const eng::Vec2 p = b->localToContent(0, 0);
        const double t = w.now();
        w.touch(eng::TouchPhase::Began, p.x, p.y);
        w.touch(eng::TouchPhase::Ended, p.x, p.y);
        ASSERT_EQ(w.on("sound.play", 20, t).size(), 1u) << "burst " << bursts + 1;
        EXPECT_EQ(w.on("sound.play", 20, t)[0]["loops"], 0);
        ++bursts;
        w.runFor(150);  // the next burst comes while this one still sounds: it starts afresh
    }
    EXPECT_EQ(bursts, 3);
}

TEST_F(ShowSounds, SwitchingAToolOffDuringAShowSilencesTheShowWithTheTools) {
    // The oil shower loops on channel 22 until the can goes back up.
    buy(14);
    w.runFor(1000);
    ASSERT_TRUE(w.rig.audio->isPlaying(22));
    // The child takes the shower and washes the car with it, then lifts the finger.
    auto button = level().actionbuttons[1].lock();
    w.tap(button->localToContent(0, 0));
    w.runFor(400);
    ASSERT_EQ(level().selection.currenttool, 2);
    w.touch(eng::TouchPhase::Began, 240, 150);
    for (int i = 0; i < 20; ++i) w.touch(eng::TouchPhase::Moved, 200 + 4.0f * i, 150);
    ASSERT_TRUE(level().selection.toolinuse);
    EXPECT_TRUE(w.rig.audio->isPlaying(22)) << "the show sounds on while the tool is used";
    const double up = w.now();
    w.touch(eng::TouchPhase::Ended, 280, 150);
    EXPECT_FALSE(level().selection.toolinuse);
    for (int ch = 10; ch <= 32; ++ch) EXPECT_FALSE(w.rig.audio->isPlaying(ch)) << "channel " << ch;
    EXPECT_FALSE(w.on("sound.stop", 22, up).empty());
}

}  // namespace
}  // namespace cw::test
