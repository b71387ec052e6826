// Arabic text: letters joined, runs in reading order on faces that have their letters, paragraphs set
// from the right.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display/text.h"
#include "engine/platform/fonts.h"
#include "engine/render/gl/text_cache.h"
#include "tests/engine/render/render_fixture.h"

namespace eng {
namespace {

std::string arabicFace() {
    std::string f = fontFileFor("نجمة");
    EXPECT_NE(f, "") << "no face for Arabic";
    return f;
}

TEST(RightToLeftText, ArabicLettersJoin) {
    gl::TextCache cache;
    const std::string face = arabicFace();
    // Joined, a letter takes its narrow middle form; drawn apart, each would take its full lone form.
    const Text t("ببببب", face, 20);
    const float joined = cache.lineWidth(t, t.text);
    const float alone = cache.lineWidth(Text("ب", face, 20), "ب");
    EXPECT_GT(alone, 0);
    EXPECT_LT(joined, 0.7f * 5 * alone);
}

TEST(RightToLeftText, RunsReadFromTheRightAndLatinWordsGetALatinFace) {
    gl::TextCache cache;
    const std::string face = arabicFace();
    const Text t("هل تودّون تقييمها في متجر Google Play؟", face, 18);
    const auto runs = cache.runs(t, t.text);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "؟");
    EXPECT_EQ(runs[1].text, "Google Play");
    EXPECT_EQ(runs[2].text, "هل تودّون تقييمها في متجر ");
    EXPECT_TRUE(runs[0].rightToLeft);
    EXPECT_FALSE(runs[1].rightToLeft);
    EXPECT_TRUE(runs[2].rightToLeft);
    EXPECT_EQ(runs[2].face, face);
    // The Arabic face has no Latin letters: the name is set in one that has.
    EXPECT_NE(runs[1].face, face);
    EXPECT_FALSE(runs[1].face.empty());
    // The line's width is its runs' widths, each on its own face.
    float sum = 0;
    for (const auto& r : runs) sum += cache.lineWidth(Text(r.text, r.face, 18), r.text);
    EXPECT_NEAR(cache.lineWidth(t, t.text), sum, 2.0f);
}

// Where the ink of a text set in a 400-wide box lies: the share of lit pixels in the box's right half.
struct RightToLeftRender : rt::RenderFixture {
    float rightShare(const std::string& s, TextAlign align) {
        stage.root().removeAll();
        auto t = add<Text>(s, fontFileFor(s), 24);
        t->wrapWidth = 400;
        t->align = align;
        t->x = 240;
        t->y = 160;
        t->color = {1, 1, 1, 1};
        draw();
        int left = 0, right = 0;
        for (int y = 120; y < 200; ++y)
            for (int x = 40; x < 440; ++x)
                if (at(x, y).r > 128) (x < 240 ? left : right)++;
        return left + right == 0 ? -1 : float(right) / float(left + right);
    }
};

TEST_F(RightToLeftRender, LeftAlignedArabicStartsAtTheRightEdge) {
    const struct {
        const char* text;
        TextAlign align;
        bool right;
    } cases[] = {
        {"نجمة", TextAlign::Left, true},
        {"star", TextAlign::Left, false},
        {"نجمة", TextAlign::Right, true},
        {"star", TextAlign::Right, true},
    };
    for (const auto& c : cases) {
        const float share = rightShare(c.text, c.align);
        ASSERT_GE(share, 0) << c.text << ": nothing drawn";
        if (c.right)
            EXPECT_GT(share, 0.95f) << c.text;
        else
            EXPECT_LT(share, 0.05f) << c.text;
    }
}

}  // namespace
}  // namespace eng
