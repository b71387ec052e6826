#include "engine/platform/documents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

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
