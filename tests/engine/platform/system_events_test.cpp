/*
 * Checks that system events wait in a queue until dispatch() and then reach the listeners in
 * posting order, and that a listener which throws is reported through the error sink while the
 * rest of the dispatch goes on.
 */
#include "engine/platform/system_events.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace eng {
namespace {

TEST(SystemEvents, PostedEventsReachListenersAtDispatchInOrder) {
    SystemEvents events;
    std::vector<std::string> seen;
    events.addListener([&](const SystemEvent& e) { seen.push_back(e.type); });
    events.post("applicationSuspend");
    events.post("applicationResume");
    EXPECT_TRUE(seen.empty());
    events.dispatch();
    EXPECT_EQ(seen, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
    // The first dispatch emptied the queue, so this one must deliver nothing again.
    events.dispatch();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(SystemEvents, ThrowingListenerIsReportedAndOthersStillHear) {
    log::setSink([](const std::string&) {});
    ErrorSink errors;
    std::vector<std::string> reported;
    errors.setListener([&](const std::string& m) { reported.push_back(m); });
    SystemEvents events(&errors);
    int heard = 0;
    // Declared before the first listener, which captures it by reference, and filled in further
    // down; by the time dispatch runs it holds the real id.
    SystemEvents::Id second = 0;
    events.addListener([&](const SystemEvent&) {
        events.removeListener(second);  // removed during the dispatch: not called any more
        throw std::runtime_error("resume failed");
    });
    second = events.addListener([&](const SystemEvent&) { ++heard; });
    events.addListener([&](const SystemEvent&) { ++heard; });
    events.post("applicationResume");
    events.dispatch();
    log::setSink(nullptr);
    // Only the third listener counts, because the second was removed before its turn.
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("resume failed"), std::string::npos);
}

}  // namespace
}  // namespace eng
