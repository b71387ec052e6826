/*
 * Prints short numbers through the bitmap font and inspects the sprites that appear in its text
 * group. The fixture creates the font and puts its group into a view. Each test then prints and
 * reads back frame numbers, positions and bounds, so glyph choice and layout are checked without
 * drawing a picture.
 */
#include <gtest/gtest.h>

#include "engine/display/sprite.h"
#include "game/shell/bitmap_font.h"

namespace cw::test {
namespace {

struct FontTest : ::testing::Test {
    eng::Group view;
    FontTasks font;
    void SetUp() override {
        font.createBitMapFont();
        view.insert(font.textgroup);
    }
    // The pointers are borrowed from the group's children, and a print replaces those children, so
    // fetch the list again after each print.
    std::vector<eng::Sprite*> digits() const {
        std::vector<eng::Sprite*> out;
        for (auto& c : font.textgroup->children()) out.push_back(dynamic_cast<eng::Sprite*>(c.get()));
        return out;
    }
};

TEST_F(FontTest, CharacterMap) {
    // Zero comes after nine, at frame 10, and a character without a glyph gives 0.
    const std::pair<char, int> map[] = {{'1', 1}, {'5', 5}, {'9', 9}, {'0', 10}, {' ', 11},
                                        {'A', 21}, {'B', 22}, {'C', 23}, {'x', 0}, {'-', 0}};
    for (auto [c, f] : map) EXPECT_EQ(FontTasks::frameOf(c), f) << c;
}

// The last character is not drawn, so three characters give two sprites. With the right edge at
// 400 and 16-unit glyphs set 14 apart, the digits span 370 to 386 and 384 to 400.
TEST_F(FontTest, TwelveIsTwoDigitsFourteenApartEndingAtX) {
    font.ManiacPrint("12 ", 400, 30);
    auto d = digits();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]->sheetFrame(), 1);
    EXPECT_EQ(d[1]->sheetFrame(), 2);
    EXPECT_FLOAT_EQ(d[1]->x - d[0]->x, 14);
    eng::Bounds b = font.textgroup->contentBounds();
    EXPECT_NEAR(b.xMax, 400, 0.01);
    EXPECT_NEAR(b.width(), 14 + 16, 0.01);
    EXPECT_NEAR((b.yMin + b.yMax) / 2, 30, 0.01);
    EXPECT_NEAR(b.height(), 24, 0.01);
    // Each later digit is drawn over the one before.
    EXPECT_LT(font.textgroup->indexOf(d[0]), font.textgroup->indexOf(d[1]));
}

TEST_F(FontTest, ZeroIsFrameTen) {
    font.ManiacPrint("0 ", 100, 14);
    auto d = digits();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->sheetFrame(), 10);
    EXPECT_NEAR(font.textgroup->contentBounds().xMax, 100, 0.01);
}

TEST_F(FontTest, ReprintReplacesAndOneCharacterDrawsNothing) {
    font.ManiacPrint("30 ", 100, 14);
    font.ManiacPrint("7 ", 100, 14);
    auto d = digits();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->sheetFrame(), 7);
    font.ManiacPrint(" ", 100, 14);
    EXPECT_EQ(font.textgroup->numChildren(), 0u);
}

TEST_F(FontTest, NewFontMakesANewEmptyGroupAndARemovedOnePrintsNothing) {
    font.ManiacPrint("5 ", 100, 14);
    auto old = font.textgroup;
    old->removeSelf();
    font.ManiacPrint("6 ", 100, 14);
    EXPECT_EQ(old->numChildren(), 1u);
    font.createBitMapFont();
    EXPECT_NE(font.textgroup, old);
    EXPECT_EQ(font.textgroup->numChildren(), 0u);
}

}  // namespace
}  // namespace cw::test
