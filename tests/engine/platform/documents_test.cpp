#include "engine/platform/documents.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

// A close() that fails on request: the one fault of a write that no file system here produces.
std::atomic<int> gFailCloseWith{0};
extern "C" int close(int fd) {
    static auto realClose = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
    const int fail = gFailCloseWith.exchange(0);
    const int r = realClose(fd);
    if (fail == 0) return r;
    errno = fail;
    return -1;
}

namespace eng {
namespace {
namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("carwash_docs_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

struct Console {
    std::vector<std::string> lines;
    Console() {
        log::setSink([this](const std::string& s) { lines.push_back(s); });
    }
    ~Console() { log::setSink(nullptr); }
};

TEST(Documents, CreatesTheFolderWritesWholeAndTraces) {
    TempDir tmp;
    Clock clock;
    Trace trace(clock);
    std::vector<nlohmann::json> events;
    trace.setListener([&](const nlohmann::json& e) { events.push_back(e); });
    fs::path dir = tmp.path / "nested" / "carwash";
    Documents docs(dir.string(), &trace);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(docs.read("starcountVelmo.txt"));

    ASSERT_TRUE(docs.writeWhole("starcountVelmo.txt", "12\n"));
    ASSERT_TRUE(docs.writeWhole("starcountVelmo.txt", "7\n"));  // shorter: nothing of the old one stays
    EXPECT_EQ(docs.read("starcountVelmo.txt"), "7\n");
    EXPECT_EQ(docs.pathOf("starcountVelmo.txt"), (dir / "starcountVelmo.txt").string());
    EXPECT_FALSE(fs::exists(dir / "starcountVelmo.txt.tmp"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["event"], "file.write");
    EXPECT_EQ(events[1]["path"], "starcountVelmo.txt");
    EXPECT_EQ(events[1]["content"], "7\n");
}

TEST(Documents, DefaultFolderFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/some/where", 1);
    EXPECT_EQ(Documents::defaultDir(), "/some/where/carwash");
    unsetenv("XDG_DATA_HOME");
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
    EXPECT_EQ(Documents::defaultDir(), (fs::path(home) / ".local/share/carwash").string());
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(DocumentsDeathTest, WriteCutOffBeforeTheRenameLeavesTheOldFileWhole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir tmp;
    Documents docs(tmp.path.string());
    ASSERT_TRUE(docs.writeWhole("starcountVelmo.txt", "41\n"));

    // The process dies with the new content complete in the temporary file but not yet renamed.
    EXPECT_EXIT(
        {
            docs.setBeforeRenameHook([] { ::_exit(7); });
            docs.writeWhole("starcountVelmo.txt", "42\n");
        },
        ::testing::ExitedWithCode(7), "");

    EXPECT_EQ(docs.read("starcountVelmo.txt"), "41\n");
    // The next run's write goes through over the leftover temporary file.
    Documents again(tmp.path.string());
    ASSERT_TRUE(again.writeWhole("starcountVelmo.txt", "43\n"));
    EXPECT_EQ(again.read("starcountVelmo.txt"), "43\n");
}

TEST(Documents, UnwritableFolderGivesOneConsoleLineAndNoCrash) {
    TempDir tmp;
    fs::create_directories(tmp.path);
    // A plain file where the folder should be: nothing can be made below it, not even by root.
    std::ofstream(tmp.path / "blocker") << "x";
    Console console;
    Documents docs((tmp.path / "blocker" / "carwash").string());
    EXPECT_FALSE(docs.writeWhole("starcountVelmo.txt", "1\n"));
    EXPECT_FALSE(docs.writeWhole("starcountVelmo.txt", "2\n"));
    EXPECT_FALSE(docs.read("starcountVelmo.txt"));
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("blocker"), std::string::npos);
}

TEST(Documents, FolderThatComesBackIsWrittenAgainAndAFreshFailureIsReported) {
    TempDir tmp;
    Console console;
    Documents docs(tmp.path.string());
    ASSERT_TRUE(docs.writeWhole("a.txt", "1\n"));
    fs::remove_all(tmp.path);
    std::ofstream(tmp.path) << "now a file";
    EXPECT_FALSE(docs.writeWhole("a.txt", "2\n"));
    EXPECT_EQ(console.lines.size(), 1u);
    fs::remove(tmp.path);
    EXPECT_TRUE(docs.writeWhole("a.txt", "3\n"));  // the caller's retry at its next write
    EXPECT_EQ(docs.read("a.txt"), "3\n");
    fs::remove_all(tmp.path);
    std::ofstream(tmp.path) << "again";
    EXPECT_FALSE(docs.writeWhole("a.txt", "4\n"));
    EXPECT_EQ(console.lines.size(), 2u);
    fs::remove(tmp.path);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

std::string slurpFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whatever sits under the temporary name (a link planted there, a stale file) is not written through: the
// write makes a fresh file of its own, and the document is a plain file afterwards.
TEST(Documents, PlantedTemporaryNamesAreNeverWrittenThrough) {
    TempDir tmp;
    Console console;
    Documents docs(tmp.path.string());
    const fs::path victim = tmp.path / "victim.txt";
    const fs::path tmpName = tmp.path / "stars.txt.tmp";
    for (const char* planted : {"symlink", "stale file"}) {
        SCOPED_TRACE(planted);
        std::ofstream(victim) << "precious\n";
        fs::remove(tmpName);
        if (std::string(planted) == "symlink") fs::create_symlink(victim, tmpName);
        else std::ofstream(tmpName) << "half a write";
        ASSERT_TRUE(docs.writeWhole("stars.txt", "7\n"));
        EXPECT_EQ(slurpFile(victim), "precious\n");
        EXPECT_FALSE(fs::is_symlink(tmp.path / "stars.txt"));
        EXPECT_EQ(slurpFile(tmp.path / "stars.txt"), "7\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmpName)));
    }
}

// Reading never blocks and never takes more than it should: only a regular file of bounded size is read.
TEST(Documents, OnlySmallRegularFilesAreRead) {
    TempDir tmp;
    Documents docs(tmp.path.string());
    ASSERT_EQ(mkfifo((tmp.path / "fifo").c_str(), 0600), 0);
    fs::create_directories(tmp.path / "folder");
    std::ofstream(tmp.path / "huge") << "12\n";
    fs::resize_file(tmp.path / "huge", 1u << 30);  // sparse: 1 GB that costs no disk
    std::ofstream(tmp.path / "small") << "12\n";
    fs::create_symlink(tmp.path / "small", tmp.path / "link");

    // If the read blocks on the FIFO, a writer comes after a while to let the test end (and fail).
    std::atomic<bool> done{false}, rescued{false};
    std::thread rescuer([&] {
        for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        rescued = true;
        int fd = ::open((tmp.path / "fifo").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const SmallFile fifo = docs.readFile("fifo");
    done = true;
    rescuer.join();
    EXPECT_FALSE(rescued) << "reading a FIFO blocked";
    EXPECT_EQ(fifo.status, SmallFile::Status::Unusable);

    struct Case {
        const char* name;
        SmallFile::Status status;
    } cases[] = {{"folder", SmallFile::Status::Unusable}, {"huge", SmallFile::Status::Unusable},
                 {"missing", SmallFile::Status::Missing}, {"small", SmallFile::Status::Read},
                 {"link", SmallFile::Status::Read}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t0 = std::chrono::steady_clock::now();
        const SmallFile f = docs.readFile(c.name, 256);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
        EXPECT_EQ(f.status, c.status) << f.why;
        if (c.status == SmallFile::Status::Read) EXPECT_EQ(f.content, "12\n");
        else EXPECT_FALSE(f.why.empty());
    }
    EXPECT_FALSE(docs.read("huge"));
}

// A failed close of the temporary file is a failed write, reported with its own reason.
TEST(Documents, AFailedCloseIsReportedWithItsReason) {
    TempDir tmp;
    Console console;
    Documents docs(tmp.path.string());
    ASSERT_TRUE(docs.writeWhole("stars.txt", "3\n"));
    docs.setBeforeRenameHook([] { ADD_FAILURE() << "a failed write went on to the rename"; });
    // The next close is the temporary file's (fsync and write do not close).
    gFailCloseWith = EIO;
    EXPECT_FALSE(docs.writeWhole("stars.txt", "4\n"));
    gFailCloseWith = 0;
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find(std::strerror(EIO)), std::string::npos) << console.lines[0];
    EXPECT_EQ(slurpFile(tmp.path / "stars.txt"), "3\n");
    EXPECT_FALSE(fs::exists(tmp.path / "stars.txt.tmp"));
}

}  // namespace
}  // namespace eng
