/*
 * Turns the argument list into an Options value, or into one line saying what is wrong.
 * parseOptions() goes through the arguments once, left to right, and stops at the first bad one;
 * the number helpers accept a word only if all of it is a number. The usage text is written by
 * hand, so a new option has to be added both there and in the parser.
 */
#include "engine/app/options.h"

#include <charconv>

namespace eng {

namespace {

// The end pointer must reach the end of the word, so "12ms" fails, as do a sign, a space and a
// number too large for 64 bits.
bool parseWhole(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first x: "960x640" gives 960 and 640, while "960x640x2" fails because "640x2" is
// not a whole number. The outputs are written only once both sides have passed.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!parseWhole(s.substr(0, x), a) || !parseWhole(s.substr(x + 1), b)) return false;
    // Checked while still 64 bits wide, so the casts to int below cannot lose anything.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: carwash [--lang CODE] [--data-dir DIR] [--assets DIR] [--window WxH] [--fullscreen]\n"
           "               [--script FILE [--headless]] [--seed N] [--trace FILE] [--exit-after MS]\n"
           "               [--frame-times FILE]\n"
           "               [--help] [--version]\n"
           "\n"
           "A car-wash game for young children. Without options it plays in a 960 by 640 window.\n"
           "\n"
           "  --lang CODE       language, ISO 639-1 or zh-Hant (default: LANGUAGE, LC_ALL, LC_MESSAGES, LANG; else en)\n"
           "  --data-dir DIR    where the star total is kept (default: $XDG_DATA_HOME/carwash or\n"
           "                    ~/.local/share/carwash); created if missing\n"
           "  --assets DIR      a folder of art and sound searched before the built-in one\n"
           "  --window WxH      window size in pixels; --fullscreen for the whole screen (F11 or Alt+Enter)\n"
           "  --script FILE     replay timed input from FILE on a fixed 1000/60 ms step\n"
           "  --headless        no window and no sound device (only with --script)\n"
           "  --seed N          seed of the random numbers\n"
           "  --trace FILE      write one JSON line for each notable event\n"
           "  --exit-after MS   quit when the game's clock reaches MS\n"
           "  --frame-times FILE  write each drawn frame's CPU costs, draw calls and memory\n"
           "\n"
           "Keys: Escape or Backspace is back, + and - set the volume.\n";
}

// A repeated option overwrites the earlier value. Help and version only set flags, so a bad
// argument after them is still reported.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the loop's own index past it, so the value is not read
        // again as an option. A missing or empty one fails and leaves the index alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--lang" || a == "--data-dir" || a == "--assets" || a == "--script" || a == "--trace" ||
                   a == "--frame-times") {
            // The name a still refers to the option here, since it was bound before the index
            // moved.
            if (!value(v)) return fail("option " + a + " needs a value");
            if (a == "--lang") o.lang = v;
            else if (a == "--data-dir") o.dataDir = v;
            else if (a == "--assets") o.assets = v;
            else if (a == "--script") o.script = v;
            else if (a == "--trace") o.trace = v;
            else o.frameTimes = v;
        } else if (a == "--window") {
            if (!value(v) || !parseSize(v, o.windowW, o.windowH))
                return fail("option --window needs a size WxH such as 960x640");
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!value(v) || !parseWhole(v, n)) return fail("option --seed needs a whole number");
            // Stored as an optional, so a given seed of 0 differs from no seed.
            o.seed = n;
        } else if (a == "--exit-after") {
            uint64_t n = 0;
            if (!value(v) || !parseWhole(v, n)) return fail("option --exit-after needs a whole number of ms");
            o.exitAfterMs = static_cast<double>(n);
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // Tested after the loop so that the two options may come in either order.
    if (o.headless && o.script.empty()) return fail("option --headless needs --script");
    return r;
}

}  // namespace eng
