#pragma once
#include <string>
#include <vector>

namespace eng {

// One line of a script: `<ms> <command> [arguments]`.
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Tap, Drag, Path, Key, Pad, PadStick, PadUnplug, Alert, Focus, Resize, Screenshot, Dump, Quit };
    Kind kind = Kind::Quit;
    double ms = 0;
    int line = 0;
    std::vector<float> points;  // x, y pairs (down/move/up/tap, pad stick: one; drag: two; path: the polyline)
    double durationMs = 0;      // drag, path
    std::string name;           // key name (as the game names it), controller button, or the file of screenshot/dump
    std::string phase;          // key, pad: "down", "up", or empty for both; focus: "lost" or "gained"
    int button = 0;             // alert, from 1
    int width = 0, height = 0;  // resize, in pixels
    int finger = 1;             // down/move/up: which finger (several may touch at once)
};

struct ParsedScript {
    std::vector<ScriptEvent> events;  // in file order
    std::string error;                // "line N: ..." for the first malformed line
    bool ok() const { return error.empty(); }
};

ParsedScript parseScript(const std::string& text);

// Fingers are small whole numbers; the touch layer tells them apart.
inline constexpr int kMaxScriptFinger = 20;
// Far beyond any real script (ten minutes of events every frame is about 2 MB).
inline constexpr size_t kMaxScriptBytes = 64u << 20;

// Reads and parses a script file: only a regular file of at most kMaxScriptBytes (a device or a FIFO would
// never end or block). error: one line naming the problem.
ParsedScript readScriptFile(const std::string& path);

}  // namespace eng
