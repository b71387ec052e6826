#include "engine/core/small_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

std::string fileOf(size_t bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("small_file_" + std::to_string(::getpid()) + "_" +
                                                                std::to_string(bytes));
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    return path.string();
}

TEST(SmallFile, ReadsUpToTheCapAndRefusesOneByteMore) {
    struct Case {
        size_t bytes, cap;
        bool read;
    };
    for (const Case c : {Case{0, 0, true}, Case{0, 8, true}, Case{1, 0, false}, Case{100, 100, true},
                         Case{101, 100, false}, Case{5000, 8u << 20, true}}) {
        const std::string path = fileOf(c.bytes);
        const eng::SmallFile f = eng::readSmallFile(path, c.cap);
        std::filesystem::remove(path);
        EXPECT_EQ(f.ok(), c.read) << c.bytes << " bytes under a cap of " << c.cap;
        if (c.read) {
            EXPECT_EQ(f.content, std::string(c.bytes, 'x'));
        }
    }
}

// Reading is done often (every particle definition of a scene) under caps of megabytes: the buffer follows
// the file, not the cap.
TEST(SmallFile, TheBufferFollowsTheFileNotTheCap) {
    const std::string path = fileOf(1500);
    const eng::SmallFile f = eng::readSmallFile(path, 64u << 20);
    std::filesystem::remove(path);
    ASSERT_TRUE(f.ok());
    EXPECT_LT(f.content.capacity(), 64u << 10);
}

// Files whose size the file system does not tell (it says 0) are read whole, or refused past the cap.
TEST(SmallFile, AFileOfUntoldSizeIsReadOnToItsEnd) {
    const eng::SmallFile whole = eng::readSmallFile("/proc/self/status", 1u << 20);
    ASSERT_TRUE(whole.ok()) << whole.why;
    EXPECT_NE(whole.content.find("Name:"), std::string::npos);
    EXPECT_NE(whole.content.find("VmRSS"), std::string::npos) << "cut short";
    EXPECT_FALSE(eng::readSmallFile("/proc/self/status", 16).ok());
}

}  // namespace
