#include "engine/core/errors.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/core/trace.h"

namespace eng {
namespace {

// A game callback that throws must not stop the game: the scene's error listener, the console and the
// trace get it, and the timers after it still fire.
TEST(ErrorRouting, ThrowInATimerReachesTheListenerAndTheNextTimerFires) {
    Clock clock;
    Trace trace(clock);
    std::vector<nlohmann::json> events;
    trace.setListener([&](const nlohmann::json& e) { events.push_back(e); });
    std::vector<std::string> console;
    log::setSink([&](const std::string& s) { console.push_back(s); });
    ErrorSink errors;
    errors.setTrace(&trace);
    std::vector<std::string> reported;
    errors.setListener([&](const std::string& m) { reported.push_back(m); });
    Timers timers(&errors);

    std::vector<double> fired;
    timers.performWithDelay(100, [] { throw std::runtime_error("attempt to index a nil value"); });
    timers.performWithDelay(100, [&] { fired.push_back(clock.nowMs()); });
    timers.performWithDelay(250, [&] { fired.push_back(clock.nowMs()); });
    auto repeating = timers.performWithDelay(
        50,
        [&](const TimerEvent& e) {
            if (e.count == 2) throw std::logic_error("second round");
        },
        4);
    for (int i = 0; i < 30; ++i) {
        clock.advance();
        timers.update(clock.nowMs());
    }
    log::setSink(nullptr);

    // Both fire in the frame at 100 ms; their order there is the timers' business.
    ASSERT_EQ(reported.size(), 2u);
    auto reportedOnce = [&](const std::string& what) {
        int n = 0;
        for (const auto& m : reported) n += m.find(what) != std::string::npos;
        return n == 1;
    };
    EXPECT_TRUE(reportedOnce("second round"));
    EXPECT_TRUE(reportedOnce("attempt to index a nil value"));
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_GE(fired[0], 100.0);
    EXPECT_GE(fired[1], 250.0);
    EXPECT_FALSE(timers.isActive(repeating));  // ran its 4 rounds despite the throw in round 2
    int errorLines = 0;
    for (const auto& line : console) errorLines += line.find("second round") != std::string::npos;
    EXPECT_EQ(errorLines, 1);
    int traced = 0;
    for (const auto& e : events) traced += e["event"] == "error";
    EXPECT_EQ(traced, 2);
}

}  // namespace
}  // namespace eng
