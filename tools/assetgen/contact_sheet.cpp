#include "tools/assetgen/contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

#include "tools/assetgen/image_io.h"

namespace assetgen {

int writeContactSheet(const std::vector<Entry>& entries, const std::string& assetDir, const std::string& out,
                      const std::string& filter) {
    std::vector<const Entry*> shown;
    for (const Entry& e : entries)
        if (!e.isSound() && (filter.empty() || e.path.find(filter) != std::string::npos)) shown.push_back(&e);
    if (shown.empty()) {
        std::fprintf(stderr, "assetgen: no image matches\n");
        return 1;
    }
    const int cellW = 200, cellH = 170, thumb = 150, cols = std::min<int>(10, shown.size());
    int rows = (shown.size() + cols - 1) / cols;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW, rows * cellH);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    int missing = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Entry& e = *shown[i];
        double x0 = (i % cols) * cellW, y0 = (i / cols) * cellH;
        double bx = x0 + (cellW - thumb) / 2.0, by = y0 + 4;
        for (int cy = 0; cy < thumb / 10; ++cy)
            for (int cx = 0; cx < thumb / 10; ++cx) {
                double g = (cx + cy) % 2 ? 0.78 : 0.9;
                cairo_set_source_rgb(cr, g, g, g);
                cairo_rectangle(cr, bx + cx * 10, by + cy * 10, 10, 10);
                cairo_fill(cr);
            }
        cairo_surface_t* img = readImage(assetDir + "/" + e.path);
        char label[160];
        if (img) {
            int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            double s = std::min(double(thumb) / w, double(thumb) / h);
            cairo_save(cr);
            cairo_translate(cr, bx + (thumb - w * s) / 2, by + (thumb - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            std::snprintf(label, sizeof label, "%dx%d", w, h);
            cairo_surface_destroy(img);
        } else {
            ++missing;
            cairo_set_source_rgb(cr, 1, 0, 1);
            cairo_rectangle(cr, bx, by, thumb, thumb);
            cairo_fill(cr);
            std::snprintf(label, sizeof label, "MISSING");
        }
        std::string name = e.path.substr(e.path.rfind('/') + 1);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_move_to(cr, x0 + 4, y0 + thumb + 5 + 10);
        cairo_show_text(cr, (name + "  " + label).c_str());
    }
    cairo_destroy(cr);
    bool ok = writePng(sheet, out);
    cairo_surface_destroy(sheet);
    std::printf("assetgen: contact sheet of %zu images (%d missing) in %s\n", shown.size(), missing, out.c_str());
    return ok && missing == 0 ? 0 : 1;
}

}  // namespace assetgen
