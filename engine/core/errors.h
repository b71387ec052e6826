#pragma once
#include <exception>
#include <functional>
#include <string>

namespace eng {

class Trace;

// Catches what escapes a game callback: the game goes on, the scene's error listener gets the text,
// the console and the trace get a line.
class ErrorSink {
public:
    using Listener = std::function<void(const std::string& message)>;

    void setTrace(Trace* trace) { trace_ = trace; }
    void setListener(Listener l) { listener_ = std::move(l); }

    void report(const std::string& where, const std::string& what);

    // Runs fn; an escaping exception is reported and swallowed. Returns false if one escaped.
    template <class F>
    bool guard(const char* where, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            report(where, e.what());
        } catch (...) {
            report(where, "unknown exception");
        }
        return false;
    }

    int count() const { return count_; }

private:
    Listener listener_;
    Trace* trace_ = nullptr;
    int count_ = 0;
    bool reporting_ = false;
};

}  // namespace eng
