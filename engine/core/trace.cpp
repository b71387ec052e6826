/*
 * Writes each event as one JSON line to a file, hands it to a listener, or both, and does nothing
 * while neither is set.
 */
#include "engine/core/trace.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace eng {

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

bool Trace::open(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) log::line("Cannot write the trace file " + path);
    return file_ != nullptr;
}

void Trace::write(const std::string& event, const nlohmann::json& fields) {
    if (!enabled()) return;
    // The ordered type keeps insertion order, which puts t and event first in the file line.
    nlohmann::ordered_json line;
    double t = clock_.nowMs();
    // Whole ms read best; fractional frame times are kept to one decimal.
    line["t"] = std::round(t * 10.0) / 10.0;
    line["event"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (file_) {
        std::string s = line.dump();
        std::fputs(s.c_str(), file_);
        std::fputc('\n', file_);
        // Flushed after each line, so the events written so far are kept if the process crashes.
        std::fflush(file_);
    }
    if (listener_) listener_(nlohmann::json(line));
}

}  // namespace eng
