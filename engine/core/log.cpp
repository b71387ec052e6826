/*
 * Sends each line to the installed sink, or to standard output when there is none, flushing so
 * that it appears at once.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng::log {
namespace {
// Built on first use, so logging works even during static initialisation.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void line(const std::string& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    std::fprintf(stdout, "%s\n", text.c_str());
    std::fflush(stdout);
}

void setSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace eng::log
