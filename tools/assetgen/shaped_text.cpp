#include "tools/assetgen/shaped_text.h"

#include <cairo-ft.h>
#include <hb-ft.h>
#include <hb.h>

#include <cstdint>

namespace assetgen {

bool needsShaping(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        // UTF-8 lead bytes of U+0590..U+07FF (Hebrew, Arabic, Syriac, Thaana) before a continuation byte.
        if (a >= 0xD6 && a <= 0xDF && (b & 0xC0) == 0x80) return true;
    }
    return false;
}

std::vector<cairo_glyph_t> shapeGlyphs(cairo_t* cr, const std::string& text) {
    std::vector<cairo_glyph_t> out;
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_get_type(scaled) != CAIRO_FONT_TYPE_FT) return out;
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaled);
    if (!ft) return out;
    cairo_matrix_t m;
    cairo_get_font_matrix(cr, &m);
    const double size = m.xx;

    // Unscaled font units: HarfBuzz places the glyphs of the face cairo draws with, cairo scales them.
    hb_face_t* face = hb_ft_face_create_referenced(ft);
    hb_font_t* font = hb_font_create(face);
    const unsigned upem = hb_face_get_upem(face);
    hb_font_set_scale(font, int(upem), int(upem));
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, text.c_str(), int(text.size()), 0, int(text.size()));
    // Script and direction from the letters: Arabic words run right to left, HarfBuzz hands them back in
    // drawing order.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    const double k = size / upem;
    double x = 0;
    for (unsigned i = 0; i < n; ++i) {
        out.push_back({info[i].codepoint, x + pos[i].x_offset * k, -pos[i].y_offset * k});
        x += pos[i].x_advance * k;
    }
    hb_buffer_destroy(buf);
    hb_font_destroy(font);
    hb_face_destroy(face);
    cairo_ft_scaled_font_unlock_face(scaled);
    return out;
}

}  // namespace assetgen
