#pragma once
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Clock;

// One JSON object per line for each notable event ("t" in content ms, "event", then its keys).
// Disabled unless a file is opened or a listener is set (tests listen instead of reading a file).
class Trace {
public:
    explicit Trace(const Clock& clock) : clock_(clock) {}
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool open(const std::string& path);
    void setListener(std::function<void(const nlohmann::json&)> l) { listener_ = std::move(l); }
    bool enabled() const { return file_ != nullptr || static_cast<bool>(listener_); }

    // `fields` is an object; "t" and "event" are put first.
    void write(const std::string& event, const nlohmann::json& fields = nlohmann::json::object());

private:
    const Clock& clock_;
    std::FILE* file_ = nullptr;
    std::function<void(const nlohmann::json&)> listener_;
};

}  // namespace eng
