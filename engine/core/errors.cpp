/*
 * Counts and logs each reported error, traces it when a trace is set, then hands it to the
 * listener, whose own exceptions end here.
 */
#include "engine/core/errors.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace eng {

void ErrorSink::report(const std::string& where, const std::string& what) {
    ++count_;
    std::string message = where + ": " + what;
    log::line("Error in " + message);
    if (trace_) trace_->write("error", {{"message", message}});
    // A listener that throws must not recurse into itself.
    if (listener_ && !reporting_) {
        reporting_ = true;
        // An error reported from inside the listener is still counted and logged.
        try {
            listener_(message);
        } catch (...) {
            log::line("Error listener failed");
        }
        reporting_ = false;
    }
}

}  // namespace eng
