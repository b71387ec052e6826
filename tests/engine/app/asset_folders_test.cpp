/*
 * Checks findAssetFolders and builtinAssetPlaces, the first against real folders in the temp
 * directory. The fixture makes two folders and a plain file before each test and leaves one path
 * uncreated. The tests hand these paths over in different orders and compare the roots or the
 * error text that comes back.
 */
#include "engine/app/asset_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

struct AssetFoldersTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("cw_folders_" + std::to_string(getpid()));
    // missing and file are built from dir, so dir has to stay declared above them; made and other
    // are filled by SetUp.
    std::string made, other, missing = (dir / "missing").string(), file = (dir / "file").string();
    void SetUp() override {
        fs::create_directories(dir / "made");
        fs::create_directories(dir / "other");
        made = (dir / "made").string();
        other = (dir / "other").string();
        std::ofstream(file) << "x";
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(AssetFoldersTest, TheExtraFolderComesFirstThenTheFirstBuiltInPlaceThatIsThere) {
    struct Case {
        std::string extra;
        std::vector<std::string> builtin, want;
    };
    const Case cases[] = {
        {"", {missing, made, other}, {made}},
        {"", {file, other}, {other}},  // a file of that name is no folder
        {other, {made}, {other, made}},
        {other, {missing}, {other}},  // the user's folder alone will do
    };
    // Only the first existing built-in place is taken: {missing, made, other} gives made alone.
    for (const auto& c : cases) {
        AssetFolders f = findAssetFolders(c.extra, c.builtin);
        EXPECT_TRUE(f.ok()) << f.error;
        EXPECT_EQ(f.roots, c.want) << c.extra;
    }
}

TEST_F(AssetFoldersTest, NoFolderIsOneLineNamingWhereItLooked) {
    AssetFolders none = findAssetFolders("", {missing, file});
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error.find(missing), std::string::npos) << none.error;
    EXPECT_NE(none.error.find(file), std::string::npos) << none.error;
    EXPECT_NE(none.error.find("--assets"), std::string::npos) << none.error;
    EXPECT_EQ(none.error.find('\n'), std::string::npos);

    // A wrong extra folder is an error even though made exists; there is no silent fallback to the
    // built-in places.
    AssetFolders bad = findAssetFolders(missing, {made});
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find(missing), std::string::npos) << bad.error;
}

TEST_F(AssetFoldersTest, BuiltInPlacesStartBesideTheProgram) {
    // The first place is reached through the parent of the program's folder, the second lies
    // inside that folder.
    auto places = builtinAssetPlaces("/opt/cw/bin");
    EXPECT_EQ(places, (std::vector<std::string>{"/opt/cw/share/carwash", "/opt/cw/bin/assets"}));
}

}  // namespace
}  // namespace eng
