// Arabic words in the images: joined letter forms in drawing order, as HarfBuzz shapes them.
#include "tools/assetgen/shaped_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assetgen {
namespace {

struct Canvas {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
    explicit Canvas(const char* family) {
        cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 40);
    }
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

TEST(ShapedText, OnlyRightToLeftWordsAreShaped) {
    const struct {
        const char* text;
        bool shaped;
    } cases[] = {{"Einstellungen", false}, {"設定", false}, {"ตั้งค่า", false}, {"Настройки", false},
                 {"الإعدادات", true}, {"هيا!", true}};
    for (const auto& c : cases) EXPECT_EQ(needsShaping(c.text), c.shaped) << c.text;
}

TEST(ShapedText, ArabicLettersTakeTheirJoinedFormsFromTheRight) {
    Canvas canvas("Noto Sans Arabic");
    // Three behs: the last (leftmost) takes its final form, the middle one its medial, the first its initial.
    const auto three = shapeGlyphs(canvas.cr, "ببب");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NE(three[0].index, three[1].index);
    EXPECT_NE(three[1].index, three[2].index);
    EXPECT_NE(three[0].index, three[2].index);
    EXPECT_LT(three[0].x, three[1].x);
    EXPECT_LT(three[1].x, three[2].x);
    const auto alone = shapeGlyphs(canvas.cr, "ب");
    ASSERT_EQ(alone.size(), 1u);
    for (const auto& g : three) EXPECT_NE(g.index, alone[0].index);
    // Lam and alef make one glyph.
    EXPECT_EQ(shapeGlyphs(canvas.cr, "لا").size(), 1u);
    // "!" ends the word on its left.
    const auto go = shapeGlyphs(canvas.cr, "هيا!");
    ASSERT_FALSE(go.empty());
    unsigned long bangGlyph = 0;
    {
        cairo_glyph_t* glyphs = nullptr;
        int n = 0;
        cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(canvas.cr), 0, 0, "!", 1, &glyphs, &n, nullptr,
                                         nullptr, nullptr);
        ASSERT_EQ(n, 1);
        bangGlyph = glyphs[0].index;
        cairo_glyph_free(glyphs);
    }
    EXPECT_EQ(go.front().index, bangGlyph);
}

}  // namespace
}  // namespace assetgen
