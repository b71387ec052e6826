/*
 * Reads a text script into a list of timed events, one line at a time: a time in ms, a command,
 * then its arguments. Each command checks its argument count before it reads values, then fills
 * the event fields it uses. The first bad line ends the parse with an error and an empty list, so
 * a script is never half accepted. readScriptFile() loads the text under a size limit and puts the
 * path in front of a parse error.
 */
#include "engine/app/script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/app/sdl_input.h"
#include "engine/core/small_file.h"

namespace eng {

namespace {

// The whole word must be a number, so "12ms" fails. Both branches can read "inf" and "nan" as
// numbers, which is why the result must also be finite.
bool number(const std::string& s, double& out) {
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library reads no floating point with from_chars; strtod in the C locale reads
    // the same plain decimals once what from_chars refuses (space, sign, hex) is turned away first.
    if (s.empty() || s.find_first_of(" \t+xXpP") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
#else
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
#endif
}

// A minus sign is accepted, so callers check the range themselves.
bool wholeNumber(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Events keep the order of the file; their times are not compared with each other. Blank and
// comment lines give no event but are counted, so line numbers in errors match the file.
ParsedScript parseScript(const std::string& text) {
    ParsedScript r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline leaves the carriage return of a Windows line ending, which would otherwise show
        // up in the error text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Words read with >> are not empty, so the first character exists once there is a word.
        if (w.empty() || w[0][0] == '#') continue;

        auto fail = [&](const std::string& why) {
            r.error = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
            // Drops the events of earlier lines too, so a caller cannot play the start of a broken
            // script.
            r.events.clear();
            return r;
        };
        ScriptEvent ev;
        ev.line = lineNo;
        if (!number(w[0], ev.ms) || ev.ms < 0) return fail("time must be a non-negative number of ms");
        if (w.size() < 2) return fail("missing command");
        const std::string& cmd = w[1];
        const size_t nargs = w.size() - 2;
        auto numbers = [&](size_t from, std::vector<float>& out) {
            for (size_t i = from; i < w.size(); ++i) {
                double v = 0;
                if (!number(w[i], v)) return false;
                out.push_back(static_cast<float>(v));
            }
            return true;
        };

        if (cmd == "down" || cmd == "move" || cmd == "up") {
            ev.kind = cmd == "down" ? ScriptEvent::Kind::Down
                      : cmd == "move" ? ScriptEvent::Kind::Move
                                      : ScriptEvent::Kind::Up;
            // In "500 down 10 20 2" the last word is the finger. It is checked and removed so that
            // numbers() below reads just 10 and 20; nargs was counted before and stays 3, hence
            // the test for 2 or 3.
            if (nargs == 3) {
                if (!wholeNumber(w[4], ev.finger) || ev.finger < 1 || ev.finger > kMaxScriptFinger)
                    return fail(cmd + " finger ID must be a whole number from 1 to " + std::to_string(kMaxScriptFinger));
                w.pop_back();
            }
            if ((nargs != 2 && nargs != 3) || !numbers(2, ev.points)) return fail(cmd + " needs X Y [ID]");
        } else if (cmd == "tap") {
            ev.kind = ScriptEvent::Kind::Tap;
            if (nargs != 2 || !numbers(2, ev.points)) return fail(cmd + " needs X Y");
        } else if (cmd == "drag") {
            ev.kind = ScriptEvent::Kind::Drag;
            std::vector<float> v;
            // The count is tested first, so v[4] exists when it is read. A duration of 0 is
            // allowed.
            if (nargs != 5 || !numbers(2, v) || v[4] < 0) return fail("drag needs X1 Y1 X2 Y2 D");
            ev.points.assign(v.begin(), v.begin() + 4);
            ev.durationMs = v[4];
        } else if (cmd == "path") {
            ev.kind = ScriptEvent::Kind::Path;
            std::vector<float> v;
            // One duration plus whole pairs makes an odd count, and two points make at least 5: "0
            // path 300 10 10 50 80" is 300 ms through (10, 10) and (50, 80).
            if (nargs < 5 || nargs % 2 != 1 || !numbers(2, v) || v[0] < 0)
                return fail("path needs D and at least two points X Y");
            ev.durationMs = v[0];
            ev.points.assign(v.begin() + 1, v.end());
        } else if (cmd == "key") {
            ev.kind = ScriptEvent::Kind::Key;
            if (nargs < 1) return fail("key needs NAME [down|up]");
            // SDL names some keys in words ("Keypad Enter"): the name is every word up to the phase.
            size_t last = w.size();
            // Needs two words, so a lone "key down" names a key called down. For "0 key Keypad
            // Enter down" last drops from 5 to 4, and the loop below joins only "Keypad" and
            // "Enter".
            if (nargs >= 2 && (w.back() == "down" || w.back() == "up")) ev.phase = w[--last];
            std::string given = w[2];
            for (size_t i = 3; i < last; ++i) given += " " + w[i];
            // The name the game hears: SDL's for a keyboard key ("escape" is the back key, "w" is "W").
            ev.name = keyNameFromSdlName(given);
            if (ev.name.empty()) return fail("unknown key '" + given + "'");
        } else if (cmd == "pad" && nargs >= 1 && w[2] == "stick") {
            // A stick line with the wrong number of values still comes here, so it gets the
            // stick's message and is not looked up as a button.
            ev.kind = ScriptEvent::Kind::PadStick;
            if (nargs != 3 || !numbers(3, ev.points) || std::fabs(ev.points[0]) > 1 || std::fabs(ev.points[1]) > 1)
                return fail("pad stick needs X Y, each from -1 to 1");
        } else if (cmd == "pad" && nargs == 1 && w[2] == "unplug") {
            ev.kind = ScriptEvent::Kind::PadUnplug;
        } else if (cmd == "pad") {
            ev.kind = ScriptEvent::Kind::Pad;
            // A bare "pad" ends up here too, so the count must be checked before w[2] is read.
            if (nargs < 1 || nargs > 2) return fail("pad needs BUTTON [down|up], stick X Y, or unplug");
            ev.name = padButtonName(w[2]);
            if (ev.name.empty()) return fail("unknown controller button '" + w[2] + "'");
            // Without a phase word the event keeps its default phase.
            if (nargs == 2) {
                ev.phase = w[3];
                if (ev.phase != "down" && ev.phase != "up") return fail("pad phase must be down or up");
            }
        } else if (cmd == "alert") {
            ev.kind = ScriptEvent::Kind::Alert;
            if (nargs != 1 || !wholeNumber(w[2], ev.button) || ev.button < 1) return fail("alert needs N from 1");
        } else if (cmd == "focus") {
            ev.kind = ScriptEvent::Kind::Focus;
            if (nargs != 1 || (w[2] != "lost" && w[2] != "gained")) return fail("focus needs lost or gained");
            ev.phase = w[2];
        } else if (cmd == "resize") {
            ev.kind = ScriptEvent::Kind::Resize;
            if (nargs != 2 || !wholeNumber(w[2], ev.width) || !wholeNumber(w[3], ev.height) || ev.width < 1 ||
                ev.height < 1 || ev.width > 16384 || ev.height > 16384)
                return fail("resize needs W H, whole numbers of pixels from 1 to 16384");
        } else if (cmd == "screenshot" || cmd == "dump") {
            ev.kind = cmd == "dump" ? ScriptEvent::Kind::Dump : ScriptEvent::Kind::Screenshot;
            if (nargs != 1) return fail(cmd + " needs FILE");
            ev.name = w[2];
        } else if (cmd == "quit") {
            ev.kind = ScriptEvent::Kind::Quit;
            if (nargs != 0) return fail("quit takes no arguments");
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        r.events.push_back(std::move(ev));
    }
    return r;
}

ParsedScript readScriptFile(const std::string& path) {
    SmallFile f = readSmallFile(path, kMaxScriptBytes);
    if (!f.ok()) {
        ParsedScript r;
        r.error = "cannot read the script " + path + " (" + f.why + ")";
        return r;
    }
    ParsedScript r = parseScript(f.content);
    if (!r.ok()) r.error = path + ": " + r.error;
    return r;
}

}  // namespace eng
