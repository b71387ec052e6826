#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <limits>
#include <thread>

#include "game/shell/star_file.h"
#include "shell_rig.h"

namespace cw::test {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

TEST(StarFile, FirstLaunchCreatesZeroAndNewline) {
    ShellRig rig;
    rig.registerWithProbes();
    rig.game->start();
    EXPECT_EQ(slurp(rig.starPath()), "0\n");
    EXPECT_EQ(rig.game->state.starcounter, 0);
    auto writes = rig.events("file.write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["path"], "starcountVelmo.txt");
    EXPECT_EQ(writes[0]["content"], "0\n");
}

TEST(StarFile, ExistingTotalIsReadAndNotRewritten) {
    ShellRig rig;
    put(rig.starPath(), "12\n");
    rig.registerWithProbes();
    rig.game->start();
    EXPECT_EQ(rig.game->state.starcounter, 12);
    EXPECT_EQ(slurp(rig.starPath()), "12\n");
    EXPECT_TRUE(rig.events("file.write").empty());
}

// Anything but a non-negative decimal whole number (white space around it allowed) counts as no total: the
// file is kept aside as starcountVelmo.txt.bad before anything replaces it, one console line, and 0.
TEST(StarFile, MalformedContentIsKeptAsideWithOneLineAndTheTotalStartsAtZero) {
    for (const std::string bad : {"", "\n", "stars\n", "-3\n", "12abc\n", "12 stars\n", "1 2\n", "99999999999\n",
                                  "0x10\n"}) {
        SCOPED_TRACE("content: '" + bad + "'");
        ShellRig rig;
        put(rig.starPath() + ".bad", "an older broken file");
        put(rig.starPath(), bad);
        rig.registerWithProbes();
        rig.game->start();
        EXPECT_EQ(rig.game->state.starcounter, 0);
        int lines = 0;
        for (const auto& l : rig.console) lines += l.find("Star file") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(slurp(rig.starPath() + ".bad"), bad);
        EXPECT_EQ(slurp(rig.starPath()), "0\n");
        EXPECT_TRUE(rig.game->writeStarFile(3));
        EXPECT_EQ(slurp(rig.starPath()), "3\n");
        EXPECT_EQ(slurp(rig.starPath() + ".bad"), bad);
    }
}

// What is not a small regular file is not read (a FIFO would block the start for ever, a huge file would be
// read whole): it is moved aside like a broken one, at once.
TEST(StarFile, NoRegularFileOrAHugeOneIsMovedAsideWithoutBlocking) {
    for (const std::string kind : {"fifo", "folder", "huge"}) {
        SCOPED_TRACE(kind);
        ShellRig rig;
        const std::string path = rig.starPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        if (kind == "folder") std::filesystem::create_directories(path);
        if (kind == "huge") {
            put(path, "12\n");
            std::filesystem::resize_file(path, 1u << 30);  // sparse
        }
        std::atomic<bool> done{false}, rescued{false};
        std::thread rescuer([&] {
            for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done || kind != "fifo") return;
            rescued = true;  // the start blocked on the FIFO: a writer lets it go on
            int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        const auto t0 = std::chrono::steady_clock::now();
        rig.registerWithProbes();
        rig.game->start();
        done = true;
        rescuer.join();
        EXPECT_FALSE(rescued);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
        EXPECT_EQ(rig.game->state.starcounter, 0);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".bad")));
        EXPECT_EQ(slurp(path), "0\n");
    }
}

// A broken star file found later in the run is kept aside too, and the total earned so far stands.
TEST(StarFile, FileBrokenDuringTheRunKeepsTheTotalInMemory) {
    ShellRig rig;
    put(rig.starPath(), "9\n");
    rig.registerWithProbes();
    rig.game->start();
    put(rig.starPath(), "garbage");
    EXPECT_EQ(rig.game->readStarFile(), 9);
    EXPECT_EQ(slurp(rig.starPath() + ".bad"), "garbage");
    EXPECT_TRUE(rig.game->writeStarFile(10));
    EXPECT_EQ(slurp(rig.starPath()), "10\n");
}

// While writes fail (here: a folder sits where the temporary file goes) the file keeps an old total; the
// stars earned meanwhile must not be lost when the menu reads the file again.
TEST(StarFile, StarsEarnedWhileWritesFailSurviveTheNextRead) {
    ShellRig rig;
    put(rig.starPath(), "12\n");
    rig.registerWithProbes();
    rig.game->start();
    std::filesystem::create_directories(rig.starPath() + ".tmp/blocker");
    EXPECT_FALSE(rig.game->writeStarFile(15));
    EXPECT_EQ(slurp(rig.starPath()), "12\n");
    EXPECT_EQ(rig.game->readStarFile(), 15);
    EXPECT_FALSE(rig.game->writeStarFile(rig.game->readStarFile()));
    std::filesystem::remove_all(rig.starPath() + ".tmp");
    EXPECT_TRUE(rig.game->writeStarFile(rig.game->readStarFile()));
    EXPECT_EQ(slurp(rig.starPath()), "15\n");
    EXPECT_EQ(rig.game->readStarFile(), 15);
}

TEST(StarFile, ParseAcceptsOnlyDecimalWholeNumbers) {
    struct Case {
        std::string in;
        std::optional<int> out;
    } cases[] = {{"0\n", 0}, {"12\n", 12}, {"12", 12}, {"12\r\n", 12}, {"007\n", 7}, {"2147483647\n", 2147483647},
                 {" 5\n", 5}, {"\t12 \r\n", 12}, {"2147483648\n", std::nullopt}, {"+5\n", std::nullopt},
                 {"5.0\n", std::nullopt}, {"12\n13\n", std::nullopt}, {"12 stars", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseStarCount(c.in), c.out) << "'" << c.in << "'";
    EXPECT_EQ(formatStarCount(46), "46\n");
}

TEST(StarFile, TotalsStayWithinZeroAndTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        int total, delta, want;
    } cases[] = {{kMax, 1, kMax}, {kMax - 1, 5, kMax}, {kMax, kMax, kMax}, {3, -5, 0}, {0, -1, 0}, {12, 3, 15},
                 {kMax, -1, kMax - 1}};
    for (const auto& c : cases) EXPECT_EQ(addStars(c.total, c.delta), c.want) << c.total << " + " << c.delta;
}

// A folder that cannot be made: one console line, the game goes on with the total in memory, and every
// later write tries again.
TEST(StarFile, UnwritableFolderKeepsTheGameGoingAndRetries) {
    ShellRig probe;
    const std::string blocker = (probe.dir / "blocker").string();
    put(blocker, "a file where the folder should be");
    const std::string docs = blocker + "/docs";
    ShellRig rig(960, 640, docs);
    rig.registerWithProbes();
    rig.game->start();
    EXPECT_EQ(rig.game->state.starcounter, 0);
    EXPECT_FALSE(rig.game->writeStarFile(5));
    EXPECT_FALSE(rig.game->writeStarFile(6));
    EXPECT_EQ(rig.game->readStarFile(), 6);  // as the menu re-reads it at each show
    EXPECT_EQ(rig.game->readStarFile(), 6);
    int failures = 0;
    for (const auto& l : rig.console) failures += l.find("Documents") != std::string::npos;
    EXPECT_EQ(failures, 1);
    for (const auto& l : rig.console) EXPECT_EQ(l.find("Star file"), std::string::npos) << l;
    rig.runFrames(10);

    std::filesystem::remove(blocker);
    EXPECT_TRUE(rig.game->writeStarFile(7));
    EXPECT_EQ(slurp(docs + "/starcountVelmo.txt"), "7\n");
    EXPECT_EQ(rig.game->readStarFile(), 7);
}

// A star file that goes away during the run: one console line, and the total stays the one in memory.
TEST(StarFile, VanishedFileKeepsTheTotalInMemory) {
    ShellRig rig;
    put(rig.starPath(), "9\n");
    rig.registerWithProbes();
    rig.game->start();
    std::filesystem::remove(rig.starPath());
    EXPECT_EQ(rig.game->readStarFile(), 9);
    EXPECT_EQ(rig.game->readStarFile(), 9);
    int lines = 0;
    for (const auto& l : rig.console) lines += l.find("Star file") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(rig.game->writeStarFile(10));
    EXPECT_EQ(slurp(rig.starPath()), "10\n");
}

// A write cut off before it is complete leaves the old total, never an empty or torn file.
TEST(StarFile, InterruptedWriteLeavesTheOldFile) {
    ShellRig rig;
    put(rig.starPath(), "12\n");
    rig.registerWithProbes();
    rig.game->start();
    std::string seen;
    rig.documents->setBeforeRenameHook([&] {
        seen = slurp(rig.starPath());
        throw std::runtime_error("power cut");
    });
    EXPECT_ANY_THROW(rig.game->writeStarFile(13));
    EXPECT_EQ(seen, "12\n");
    EXPECT_EQ(slurp(rig.starPath()), "12\n");
    rig.documents->setBeforeRenameHook(nullptr);
    EXPECT_TRUE(rig.game->writeStarFile(13));
    EXPECT_EQ(slurp(rig.starPath()), "13\n");
}

}  // namespace
}  // namespace cw::test
