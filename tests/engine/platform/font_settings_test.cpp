#include "engine/platform/font_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/fonts.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

// The face's file is a system path by its documented meaning: taken only when it names an existing file;
// anything broken falls back (to "fallback", then to "") with one console line naming the file and key.
TEST(FontSettings, FaceFilesFallBackPerKeyAndNeverThrow) {
    if (!fs::exists(FontFiles::kLatinBold)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    const std::string dejavu = FontFiles::kLatinBold;
    const fs::path path = fs::temp_directory_path() / ("carwash_fonts_" + std::to_string(::getpid()) + ".json");
    const struct {
        std::string json;
        std::string want;
        const char* named;  // in the one console line; nullptr: no line
    } cases[] = {
        {R"({"fonts": {"F": {"file": ")" + dejavu + R"("}}})", dejavu, nullptr},
        {R"({"fonts": {"F": {"file": "/no/such.ttf", "fallback": ")" + dejavu + R"("}}})", dejavu, nullptr},
        {R"({"fonts": {"F": {"file": 5, "fallback": ")" + dejavu + R"("}}})", dejavu, "fonts.F.file"},
        {R"({"fonts": {"F": {"file": "usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}})", "", nullptr},
        {R"({"fonts": {"F": {"file": "/etc"}}})", "", nullptr},
        {R"({"fonts": {"F": 7}})", "", "fonts.F"},
        {R"({"fonts": []})", "", "fonts"},
        {R"([{"fonts": 1}])", "", "not a JSON object"},
        {R"({"fonts": )" + std::string(5000, '[') + std::string(5000, ']') + "}", "", "nested"},
        {"{ broken", "", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 80));
        std::ofstream(path) << c.json;
        std::vector<std::string> console;
        log::setSink([&](const std::string& s) { console.push_back(s); });
        std::string got;
        EXPECT_NO_THROW(got = fontFaceFile(path.string(), "F"));
        log::setSink(nullptr);
        EXPECT_EQ(got, c.want);
        if (!c.named) {
            EXPECT_TRUE(console.empty()) << console.front();
            continue;
        }
        ASSERT_EQ(console.size(), 1u);
        EXPECT_NE(console[0].find(path.string()), std::string::npos) << console[0];
        EXPECT_NE(console[0].find(c.named), std::string::npos) << console[0];
    }
    fs::remove(path);
}

}  // namespace
}  // namespace eng
