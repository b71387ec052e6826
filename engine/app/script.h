#pragma once
#include <string>
#include <vector>

namespace eng {

// One line of a script: `<ms> <command> [arguments]`.
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Tap, Drag, Path, Key, Alert, Focus, Resize, Screenshot, Dump, Quit };
    Kind kind = Kind::Quit;
    double ms = 0;
    int line = 0;
    std::vector<float> points;  // x, y pairs (down/move/up/tap: one; drag: two; path: the polyline)
    double durationMs = 0;      // drag, path
    std::string name;           // key name, or the file of screenshot/dump
    std::string phase;          // key: "down", "up", or empty for both; focus: "lost" or "gained"
    int button = 0;             // alert, from 1
    int width = 0, height = 0;  // resize, in pixels
};

struct ParsedScript {
    std::vector<ScriptEvent> events;  // in file order
    std::string error;                // "line N: ..." for the first malformed line
    bool ok() const { return error.empty(); }
};

ParsedScript parseScript(const std::string& text);

}  // namespace eng
