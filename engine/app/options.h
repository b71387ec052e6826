#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The carwash command line.
struct Options {
    bool help = false, version = false;
    std::string lang;     // empty: from the locale
    std::string dataDir;  // empty: the XDG data folder
    std::string assets;   // searched before the built-in folder
    int windowW = 960, windowH = 640;
    bool fullscreen = false;
    std::string script;
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string trace;
    std::string frameTimes;  // per-frame costs, one line a frame (benchmarks)
    std::optional<double> exitAfterMs;
};

struct ParsedOptions {
    Options options;
    std::string error;  // non-empty: one line naming the problem (exit status 2)
    bool ok() const { return error.empty(); }
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace eng
