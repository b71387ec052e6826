#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.h"

namespace eng {

class ErrorSink;
class Trace;

struct AlertEvent {
    std::string action;  // "clicked" or "cancelled"
    int index = 0;       // the clicked button, from 1; 0 when cancelled
};

struct AlertHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(AlertHandle, AlertHandle) = default;
};

// Modal dialogs drawn by the engine above everything: a dim shield that takes every touch, a rounded
// panel with the title, the message and the buttons. The frame loop goes on behind them. The listener
// hears once per alert: a button ("clicked") or a cancel.
class Alerts {
  public:
    using Listener = std::function<void(const AlertEvent&)>;

    // overlay: the group above every scene where the dialogs are drawn.
    Alerts(std::shared_ptr<Group> overlay, Trace* trace = nullptr, ErrorSink* errors = nullptr);
    ~Alerts();
    Alerts(const Alerts&) = delete;
    Alerts& operator=(const Alerts&) = delete;

    // A second alert opens on top of the first; button taps and press() go to the top one.
    AlertHandle show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                     Listener listener);
    // Closes that alert (default: the top one) and tells its listener "cancelled". Nothing for a closed one.
    void cancel(AlertHandle h = {});
    // Presses button index (from 1) of the top alert, as a tap on it does. False if there is none.
    bool press(int index);

    bool isOpen() const { return !open_.empty(); }
    bool isOpen(AlertHandle h) const;
    // The top alert as {title, message, buttons}, or null.
    nlohmann::json describe() const;
    // The top alert's drawing (tests tap its buttons through the touch router).
    Group* view() const;

  private:
    struct Open {
        AlertHandle handle;
        std::string title, message;
        std::vector<std::string> buttons;
        Listener listener;
        std::shared_ptr<Group> view;
    };
    std::shared_ptr<Group> build(const Open& a);
    void close(size_t at, const AlertEvent& ev);

    std::shared_ptr<Group> overlay_;
    Trace* trace_;
    ErrorSink* errors_;
    std::vector<Open> open_;  // bottom to top
    uint64_t next_ = 1;
};

}  // namespace eng
