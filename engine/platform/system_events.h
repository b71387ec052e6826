#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class ErrorSink;
class Trace;

struct SystemEvent {
    std::string type;  // "applicationStart", "applicationSuspend", "applicationResume", "applicationExit"
};

// The application's system events. The window layer posts them as the device reports them; they reach
// the listeners on the game's thread at the next dispatch (once a frame, with the input).
class SystemEvents {
  public:
    using Listener = std::function<void(const SystemEvent&)>;
    using Id = int;

    explicit SystemEvents(ErrorSink* errors = nullptr, Trace* trace = nullptr)
        : errors_(errors), trace_(trace) {}

    Id addListener(Listener l);
    void removeListener(Id id);
    void post(std::string type);
    void dispatch();
    size_t pending() const { return queue_.size(); }

  private:
    struct Entry {
        Id id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    std::deque<SystemEvent> queue_;
    Id next_ = 1;
    ErrorSink* errors_;
    Trace* trace_;
};

}  // namespace eng
