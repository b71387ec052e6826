/*
 * Checks which font file is picked for a script and weight, first against a private fontconfig
 * setup and then against the machine's own. The private setup copies chosen faces into a temporary
 * folder and writes a configuration that lists just that folder, so the expected answer is known
 * exactly. The second test passes no configuration and compares the lookup by script with the
 * lookup by text.
 */
#include "engine/platform/font_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A font configuration of its own that knows only the faces copied into its folder.
struct FontFolder {
    fs::path dir = fs::temp_directory_path() / ("cw_fonts_" + std::to_string(getpid()));
    std::string conf = (dir / "fonts.conf").string();
    explicit FontFolder(std::initializer_list<const char*> faces) {
        fs::remove_all(dir);
        fs::create_directories(dir / "faces");
        for (const char* f : faces) fs::copy_file(f, dir / "faces" / fs::path(f).filename());
        // The cache goes inside the folder too, so remove_all takes it away with the rest. The
        // temporary stream is closed at the end of the statement, before a lookup reads the file.
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "faces").string()
                            << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    }
    ~FontFolder() { fs::remove_all(dir); }
    std::string face(const char* packaged) const { return (dir / "faces" / fs::path(packaged).filename()).string(); }
};

TEST(FontLookup, FontconfigsFaceServesOnlyWhenItHasTheScriptsLetters) {
    FontFolder folder({FontFiles::kLatin, FontFiles::kLatinBold, FontFiles::kThaiNoto});
    EXPECT_EQ(systemFontFor(Script::Latin, false, folder.conf), folder.face(FontFiles::kLatin));
    EXPECT_EQ(systemFontFor(Script::Latin, true, folder.conf), folder.face(FontFiles::kLatinBold));
    // fontconfig always offers something; a face without Chinese, or Thai without Latin punctuation, is no choice.
    EXPECT_EQ(systemFontFor(Script::Cjk, false, folder.conf), "");
    EXPECT_EQ(systemFontFor(Script::Thai, false, folder.conf), "");
    // Without Noto, DejaVu's Arabic letters serve.
    EXPECT_EQ(systemFontFor(Script::Arabic, false, folder.conf), folder.face(FontFiles::kLatin));
    // Both folders use the same path, made from the process id, so this constructor wipes the
    // first one's faces; folder.conf must not be queried after this line.
    FontFolder none({});
    EXPECT_EQ(systemFontFor(Script::Latin, false, none.conf), "");
}

TEST(FontLookup, TheSystemsChoiceIsWhatTextsAreSetIn) {
    for (auto [text, script] : {std::pair{"Sterne", Script::Latin}, {"はい", Script::Cjk}, {"ไม่", Script::Thai},
                                {"نعم", Script::Arabic}}) {
        for (bool bold : {false, true}) {
            const std::string f = systemFontFor(script, bold);
            ASSERT_FALSE(f.empty()) << text;
            EXPECT_TRUE(fs::is_regular_file(f)) << f;
            EXPECT_EQ(fontFileFor(text, bold), f) << text;
        }
    }
}

}  // namespace
}  // namespace eng
