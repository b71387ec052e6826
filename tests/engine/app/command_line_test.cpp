/*
 * Checks the program's two text inputs, the command line and the input script, by parsing them
 * directly without starting the program. Both parsers return an object whose ok() tells success
 * and whose error says what was wrong, and the tests pin down the values, the defaults and the
 * error text. readScriptFile is tried on real paths as well, among them ones that could block or
 * never end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/app/options.h"
#include "engine/app/script.h"

namespace eng {
namespace {

// The list holds arguments only, with no program name in front, so the first element is already an
// option.
ParsedOptions parse(std::initializer_list<const char*> a) { return parseOptions({a.begin(), a.end()}); }

TEST(Options, EveryOptionIsRead) {
    auto p = parse({"--lang", "de", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--window", "1280x720",
                    "--fullscreen", "--script", "s.txt", "--headless", "--seed", "42", "--trace", "t.jsonl",
                    "--exit-after", "9000"});
    ASSERT_TRUE(p.ok()) << p.error;
    const Options& o = p.options;
    EXPECT_EQ(o.lang, "de");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assets, "/tmp/a");
    EXPECT_EQ(o.windowW, 1280);
    EXPECT_EQ(o.windowH, 720);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.exitAfterMs, 9000.0);

    // An empty command line is valid and gives the defaults.
    auto d = parse({});
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.options.windowW, 960);
    EXPECT_EQ(d.options.windowH, 640);
    EXPECT_FALSE(d.options.seed);
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
}

TEST(Options, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"game.txt"}, "game.txt"},
        {{"--lang"}, "--lang"},
        {{"--script"}, "--script"},
        {{"--window", "960"}, "--window"},
        {{"--window", "0x640"}, "--window"},
        {{"--window", "axb"}, "--window"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12ab"}, "--seed"},
        {{"--exit-after", "soon"}, "--exit-after"},
        {{"--headless"}, "--headless"},
    };
    // The cases cover an unknown option, a stray word, missing values and values that do not
    // parse. The last one refuses --headless on its own, although the same flag passes beside
    // --script in the test above.
    for (const auto& c : cases) {
        auto p = parseOptions(c.args);
        EXPECT_FALSE(p.ok()) << c.args[0];
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line: " << p.error;
    }
}

TEST(Script, CommandsAndTheirArguments) {
    auto s = parseScript(
        "# comment\n"
        "\n"
        "0 down 10 20\n"
        "16.5 move 11 -21.5\n"
        "20 up 500 330\r\n"
        "100 tap 240 160\n"
        "200 drag 0 0 100 50 300\n"
        "300 path 400 0 0 10 10 20 0\n"
        "400 key back\n"
        "410 key volumeUp down\n"
        "500 alert 2\n"
        "600 screenshot a.png\n"
        "700 dump d.json\n"
        "750 focus lost\n"
        "800 quit\n");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.events.size(), 13u);
    using K = ScriptEvent::Kind;
    EXPECT_EQ(s.events[0].kind, K::Down);
    EXPECT_EQ(s.events[0].line, 3);
    EXPECT_DOUBLE_EQ(s.events[1].ms, 16.5);
    EXPECT_FLOAT_EQ(s.events[1].points[1], -21.5f);
    EXPECT_EQ(s.events[2].kind, K::Up);
    EXPECT_EQ(s.events[3].kind, K::Tap);
    EXPECT_EQ(s.events[4].kind, K::Drag);
    // drag takes its coordinates first and its duration last: 0 0 100 50 300 is two points and 300
    // ms.
    EXPECT_EQ(s.events[4].points, (std::vector<float>{0, 0, 100, 50}));
    EXPECT_DOUBLE_EQ(s.events[4].durationMs, 300);
    EXPECT_EQ(s.events[5].kind, K::Path);
    // path has the duration first, the other way round from drag, and then x, y pairs: 400 0 0 10
    // 10 20 0 is 400 ms and three points, six floats.
    EXPECT_EQ(s.events[5].points.size(), 6u);
    EXPECT_DOUBLE_EQ(s.events[5].durationMs, 400);
    EXPECT_EQ(s.events[6].name, "back");
    // An empty phase means the line gave none; the runner then sends both the press and the
    // release.
    EXPECT_EQ(s.events[6].phase, "");
    EXPECT_EQ(s.events[7].phase, "down");
    // Buttons count from 1; the malformed lines below include alert 0.
    EXPECT_EQ(s.events[8].button, 2);
    EXPECT_EQ(s.events[9].name, "a.png");
    EXPECT_EQ(s.events[10].kind, K::Dump);
    EXPECT_EQ(s.events[11].kind, K::Focus);
    EXPECT_EQ(s.events[11].phase, "lost");
    EXPECT_EQ(s.events[12].kind, K::Quit);
}

TEST(Script, MalformedLinesGiveTheirLineNumber) {
    // Some of these lines fail by range: a time of -5, alert 0, finger ids 0 and 99999999999, a
    // stick value of 1.5. Others fail by count: a path with a single point or half a pair, or a
    // tap with a finger id, which down, move and up accept but tap does not.
    const std::pair<std::string, std::string> bad[] = {
        {"0 jump 1 2", "line 2:"},
        {"soon tap 1 2", "line 2:"},
        {"-5 tap 1 2", "line 2:"},
        {"100", "line 2:"},
        {"100 tap 1", "line 2:"},
        {"100 tap 1 2 3", "line 2:"},
        {"100 tap x y", "line 2:"},
        {"100 drag 0 0 1 1", "line 2:"},
        {"100 path 300 1 1", "line 2:"},
        {"100 path 300 1 1 2", "line 2:"},
        {"100 key", "line 2:"},
        {"100 key back sideways", "line 2:"},
        {"100 alert 0", "line 2:"},
        {"100 alert first", "line 2:"},
        {"100 dump", "line 2:"},
        {"100 quit now", "line 2:"},
        {"100 focus", "line 2:"},
        {"100 focus away", "line 2:"},
        {"100 down 1 2 0", "line 2:"},
        {"100 move 1 2 one", "line 2:"},
        {"100 up 1 2 3 4", "line 2:"},
        {"100 down 1 2 99999999999", "line 2:"},
        {"100 tap 1 2 2", "line 2:"},
        {"100 key NoSuchKey", "line 2:"},
        {"100 pad", "line 2:"},
        {"100 pad z", "line 2:"},
        {"100 pad a sideways", "line 2:"},
        {"100 pad stick 0.5", "line 2:"},
        {"100 pad stick 0 1.5", "line 2:"},
        {"100 pad stick left up", "line 2:"},
        {"100 pad unplug now", "line 2:"},
    };
    for (const auto& [line, want] : bad) {
        auto s = parseScript("0 tap 1 1\n" + line + "\n300 quit\n");
        EXPECT_FALSE(s.ok()) << line;
        // rfind from position 0 can match only at the very start, so this tests that the error
        // begins with the line number.
        EXPECT_EQ(s.error.rfind(want, 0), 0u) << s.error;
        EXPECT_TRUE(s.events.empty());
    }
}

// Keyboard keys by SDL's name in any case, as the game hears them; the desktop's back keys are "back".
TEST(Script, KeyNamesAreSdlsAndControllerButtonsAndTheStickAreRead) {
    const std::pair<const char*, const char*> keys[] = {
        {"back", "back"}, {"volumeUp", "volumeUp"}, {"Escape", "back"}, {"backspace", "back"},
        {"Left", "Left"}, {"left", "Left"},         {"w", "W"},          {"Space", "Space"},
        {"return", "Return"}, {"1", "1"},           {"0", "0"},          {"F11", "F11"},
        {"keypad enter up", "Keypad Enter"},
    };
    // A key name may contain spaces: from "keypad enter up" the phase is split off and Keypad
    // Enter remains.
    for (auto [given, heard] : keys) {
        auto s = parseScript(std::string("0 key ") + given + "\n");
        ASSERT_TRUE(s.ok()) << s.error;
        EXPECT_EQ(s.events[0].name, heard) << given;
    }
    // Button names are read in any case and come out in lower case, B as b. The stick's two values
    // travel in points, like coordinates.
    auto s = parseScript("0 pad a\n10 pad B down\n20 pad dpleft up\n30 pad stick -1 0.25\n40 pad unplug\n");
    ASSERT_TRUE(s.ok()) << s.error;
    using K = ScriptEvent::Kind;
    EXPECT_EQ(s.events[0].kind, K::Pad);
    EXPECT_EQ(s.events[0].phase, "");
    EXPECT_EQ(s.events[1].name, "b");
    EXPECT_EQ(s.events[1].phase, "down");
    EXPECT_EQ(s.events[2].name, "dpleft");
    EXPECT_EQ(s.events[3].kind, K::PadStick);
    EXPECT_EQ(s.events[3].points, (std::vector<float>{-1, 0.25f}));
    EXPECT_EQ(s.events[4].kind, K::PadUnplug);
}

TEST(Script, FingerIdsTellTouchesApartAndDefaultToOne) {
    // The finger id is an optional last number. "20 down 5 5" has none and becomes finger 1, the
    // same finger that "40 up 5 5 1" lifts by name.
    auto s = parseScript("0 down 10 20 2\n10 move 11 21 2\n20 down 5 5\n30 up 11 21 2\n40 up 5 5 1\n");
    ASSERT_TRUE(s.ok()) << s.error;
    std::vector<int> fingers;
    for (const auto& e : s.events) fingers.push_back(e.finger);
    EXPECT_EQ(fingers, (std::vector<int>{2, 2, 1, 2, 1}));
    // The id must not be left behind among the coordinates.
    EXPECT_EQ(s.events[0].points, (std::vector<float>{10, 20}));
}

// Only a regular file of bounded size is read: a device or a FIFO would never end or block, a folder has
// no lines. Each gives one line naming the file, at once.
TEST(Script, OnlyRegularFilesOfBoundedSizeAreRead) {
    const auto dir = std::filesystem::temp_directory_path() / ("cw_script_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "fifo").string();
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait
    // forever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (dir / "huge.txt").string();
    std::ofstream(huge) << "0 quit\n";
    // One byte over the limit. The file begins with a valid line, so its size is what has to get
    // it refused.
    std::filesystem::resize_file(huge, kMaxScriptBytes + 1);  // sparse: costs no disk
    const std::string good = (dir / "good.txt").string();
    std::ofstream(good) << "0 down 1 2 3\n5 quit\n";

    for (const std::string& path : {std::string("/dev/zero"), std::string("/dev/urandom"), dir.string(), fifo, huge,
                                    (dir / "missing.txt").string()}) {
        SCOPED_TRACE(path);
        const auto t0 = std::chrono::steady_clock::now();
        ParsedScript s = readScriptFile(path);
        // The time limit catches a reader that works through a large part of an endless device
        // before it gives up.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.error.find(path), std::string::npos) << s.error;
        EXPECT_EQ(s.error.find('\n'), std::string::npos) << s.error;
    }
    ParsedScript s = readScriptFile(good);
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.events.size(), 2u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
