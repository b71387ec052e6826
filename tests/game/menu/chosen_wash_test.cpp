// Between the tap on a car and the curtain, a child's fingers go on: on the gear, the how-to button,
// the arrows, the reward button, the carousel itself. None of them opens anything or changes the car;
// the tapped car is the one washed.
#include "tests/game/menu/menu_fixture.h"

namespace cw::test {
namespace {

struct Poke {
    const char* what;
    float x, y;  // at 3:2; the fixture runs at 3:2
    bool drag;
};

void PrintTo(const Poke& p, std::ostream* os) { *os << p.what; }

class ChosenWash : public MenuTest, public ::testing::WithParamInterface<Poke> {};

TEST_P(ChosenWash, TouchesAfterTheTapOpenNothingAndTheTappedCarIsWashed) {
    const Poke p = GetParam();
    boot("40\n");
    tapRight();  // tile 2 in the middle
    run(800);
    ASSERT_EQ(menu()->dumpMenu()["currentSlide"], 2);
    tap(240, 130);
    for (int poke = 0; poke < 3; ++poke) {
        run(50);
        if (p.drag) drag(p.x, p.x - 200, p.y);
        else tap(p.x, p.y);
        run(250);
        auto d = menu()->dumpMenu();
        EXPECT_EQ(d["currentSlide"], 2) << p.what << ", poke " << poke + 1;
        EXPECT_FALSE(d["settingsOpen"]) << p.what;
        EXPECT_FALSE(d["howtoOpen"]) << p.what;
        EXPECT_FALSE(d["ratingOpen"]) << p.what;
    }
    run(4000);
    ASSERT_EQ(scene(), "levels.level1") << p.what;
    EXPECT_EQ(StandInLevel::washed, 2) << p.what;
    EXPECT_EQ(StandInLevel::shows, 1) << p.what;
    EXPECT_EQ(game->state.starcounter, 40);
}

INSTANTIATE_TEST_SUITE_P(Fingers, ChosenWash,
                         ::testing::Values(Poke{"gear", 32, 16, false}, Poke{"howto", 66, 16, false},
                                           Poke{"right arrow", 480 - 48.5f, 320 * 0.42f, false},
                                           Poke{"left arrow", 48.5f, 320 * 0.42f, false},
                                           Poke{"reward", 452, 54, false}, Poke{"tile again", 240, 130, false},
                                           Poke{"swipe", 400, 130, true}),
                         [](const auto& i) {
                             std::string n = i.param.what;
                             for (auto& ch : n) if (ch == ' ') ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace cw::test
