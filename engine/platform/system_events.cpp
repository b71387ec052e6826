/*
 * Queues system events and, when dispatch runs, hands each to the listeners in order of
 * registration, the oldest event first.
 */
#include "engine/platform/system_events.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/trace.h"

namespace eng {

SystemEvents::Id SystemEvents::addListener(Listener l) {
    listeners_.push_back({next_, std::move(l)});
    return next_++;
}

void SystemEvents::removeListener(Id id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void SystemEvents::post(std::string type) {
    queue_.push_back({std::move(type)});
}

void SystemEvents::dispatch() {
    // With the queue swapped out, an event posted by a listener waits for the next dispatch
    // instead of growing the deque being walked.
    std::deque<SystemEvent> now;
    now.swap(queue_);
    for (const SystemEvent& ev : now) {
        if (trace_) trace_->write("system", {{"type", ev.type}});
        // A copy: a listener may add or remove listeners.
        std::vector<Entry> listeners = listeners_;
        for (const Entry& e : listeners) {
            // The copy may still hold a listener that an earlier one has just removed, so its id
            // is looked up in the live list.
            bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                          [&](const Entry& l) { return l.id == e.id; });
            if (!stillThere) continue;
            if (errors_)
                errors_->guard("system event", [&] { e.fn(ev); });
            else
                e.fn(ev);
        }
    }
}

}  // namespace eng
