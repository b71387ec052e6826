// Lines mixing right-to-left words with numbers and Latin words: the runs they are drawn as.
#include "engine/platform/bidi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// Runs as "<text" for right to left and ">text" for left to right, in drawing order.
std::vector<std::string> drawn(const std::string& line, bool rightToLeft) {
    std::vector<std::string> out;
    for (const DirectionRun& r : visualRuns(line, rightToLeft))
        out.push_back((r.rightToLeft ? "<" : ">") + line.substr(r.begin, r.end - r.begin));
    return out;
}

TEST(Bidi, RunsAreDrawnInVisualOrder) {
    const struct {
        const char* line;
        bool rightToLeft;
        std::vector<std::string> runs;
    } cases[] = {
        {"Hello world", false, {">Hello world"}},
        {"حذف النجوم؟", true, {"<حذف النجوم؟"}},
        // The number keeps its order; the sentence's words run from the right.
        {"عدد 12 نجمة", true, {"< نجمة", ">12", "<عدد "}},
        // A Latin name inside an Arabic question: the question mark ends the line on the left.
        {"في متجر Google Play؟", true, {"<؟", ">Google Play", "<في متجر "}},
        // A wrapped line that starts with the Latin name still belongs to the Arabic paragraph.
        {"Google Play؟", true, {"<؟", ">Google Play"}},
        // An Arabic word inside English text.
        {"Say سلام now", false, {">Say ", "<سلام", "> now"}},
        {"", true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(drawn(c.line, c.rightToLeft), c.runs) << c.line;
}

TEST(Bidi, DirectionOfTextAndParagraph) {
    const struct {
        const char* text;
        bool has, starts;
    } cases[] = {
        {"Not enough stars!", false, false},
        {"星星不够！ ลบดาว? Удалить", false, false},
        {"النجوم غير كافية!", true, true},
        {"12 نجمة", true, true},             // digits have no direction of their own
        {"Google Play متجر", true, false},   // the first letter with a direction decides
        {"שלום", true, true},
        {"\xD6", false, false},               // a broken byte is no letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasRightToLeft(c.text), c.has) << c.text;
        EXPECT_EQ(startsRightToLeft(c.text), c.starts) << c.text;
    }
}

}  // namespace
}  // namespace eng
