/*
 * Renders two PNG sheets for checking generated images by eye: a labelled grid of the manifest's
 * images, and twelve cars composed from their separate part images. Both functions paint an opaque
 * RGB24 cairo surface, load pictures with readImage, save with writePng and turn the outcome into
 * an exit code. They treat an unreadable picture differently: the grid paints a magenta cell,
 * counts it and returns 1 after still writing the sheet, while the car preview leaves that part
 * out and bases its result on the write alone.
 */
#include "tools/assetgen/contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

#include "tools/assetgen/image_io.h"

namespace assetgen {

// The filter is a plain, case-sensitive substring of the entry's path, and an empty filter keeps
// every entry that is not a sound.
int writeContactSheet(const std::vector<Entry>& entries, const std::string& assetDir, const std::string& out,
                      const std::string& filter) {
    std::vector<const Entry*> shown;
    for (const Entry& e : entries)
        if (!e.isSound() && (filter.empty() || e.path.find(filter) != std::string::npos)) shown.push_back(&e);
    // Returning here also protects the layout below: with nothing to show, cols would be 0 and the
    // row count would divide by it.
    if (shown.empty()) {
        std::fprintf(stderr, "assetgen: no image matches\n");
        return 1;
    }
    // The grid shrinks to fit short lists: 4 images give 4 columns and 1 row (800 by 170), while
    // 23 give 10 columns and (23 + 9) / 10 = 3 rows (2000 by 510).
    const int cellW = 200, cellH = 170, thumb = 150, cols = std::min<int>(10, shown.size());
    int rows = (shown.size() + cols - 1) / cols;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW, rows * cellH);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    int missing = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Entry& e = *shown[i];
        // Cells fill row by row: with ten columns, i = 13 lands in column 3, row 1, so x0 = 600,
        // y0 = 170 and the thumbnail starts at 625, 174.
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
            // The smaller ratio keeps the aspect and fits both sides: 512 by 256 becomes 150 by
            // 75, centred with 37.5 above and below. Images smaller than the thumbnail are
            // enlarged.
            double s = std::min(double(thumb) / w, double(thumb) / h);
            cairo_save(cr);
            cairo_translate(cr, bx + (thumb - w * s) / 2, by + (thumb - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            // The filter belongs to the pattern that the previous call created, so it has to be
            // set after the source and again for each image.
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
        // A path without a slash works too: rfind gives npos, and adding 1 wraps to 0, which keeps
        // the whole string.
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

namespace assetgen {

// Each car put together as the play scene does: shadow, tires, body, both dirt layers and the tire
// dirt, everything but the shadow through the car's mask at half scale.
int writeCarPreview(const std::string& assetDir, const std::string& out) {
    // All three tables are indexed by car number minus 1. Cars may share a picture: 1 and 2 both
    // use dirt 1, and no car uses dirt 6.
    static const int dirtOf[12] = {1, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
    static const int shadowOf[12] = {1, 1, 2, 1, 1, 1, 2, 2, 2, 2, 3, 1};
    // Each row holds tire size, tire dirt size, then the x, y offsets of the first and second tire
    // from the body's centre. Car 1's first tire is therefore centred at 256 - 130 = 126, 128 + 70
    // = 198.
    static const double tires[12][6] = {{112, 98, -130, 70, 140, 70},  {112, 98, -132, 70, 128, 70}, {116, 112, -128, 68, 124, 68},
                                        {102, 98, -122, 76, 134, 76},  {112, 98, -132, 76, 134, 76}, {106, 98, -139, 76, 150, 76},
                                        {112, 114, -122, 70, 114, 70}, {114, 112, -122, 70, 108, 70}, {138, 136, -18, 58, 170, 74},
                                        {112, 102, -132, 76, 134, 76}, {113, 112, -132, 74, 130, 74}, {113, 112, -132, 74, 130, 74}};
    // A 560 by 290 cell leaves margins of 24 at the sides and 17 above and below a 512 by 256
    // body, matching the offsets in ox and oy.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3 * 560, 4 * 290);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.8, 0.9, 1);
    cairo_paint(cr);
    // Stretches an image to w by h units around the centre cx, cy, whatever its pixel size.
    auto put = [&](const std::string& rel, double cx, double cy, double w, double h) {
        cairo_surface_t* img = readImage(assetDir + "/" + rel);
        if (!img) return;
        cairo_save(cr);
        cairo_translate(cr, cx - w / 2, cy - h / 2);
        cairo_scale(cr, w / cairo_image_surface_get_width(img), h / cairo_image_surface_get_height(img));
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(img);
    };
    for (int n = 1; n <= 12; ++n) {
        std::string s = std::to_string(n), W = "images/washingobjects/";
        double ox = ((n - 1) % 3) * 560 + 24, oy = ((n - 1) / 3) * 290 + 17;
        const double* t = tires[n - 1];
        // Car 9 is the one whose tires differ in size: the second uses 106 and 104 instead of the
        // row's 138 and 136.
        double t2 = n == 9 ? 106 : t[0], d2 = n == 9 ? 104 : t[1];
        cairo_save(cr);
        cairo_translate(cr, ox, oy);
        put(W + "object_shadow_" + std::to_string(shadowOf[n - 1]) + ".png", 256, 128, 512, 256);
        // The parts are collected in a transparent group so that the mask cuts the finished
        // composite once. The shadow is painted before it and so stays uncut. Order matters
        // inside: tire dirt lies over its tire but under the body.
        cairo_push_group(cr);
        put(W + "object_tire_" + s + "_1.png", 256 + t[2], 128 + t[3], t[0], t[0]);
        put(W + "object_tire_" + s + "_1_dirt.png", 256 + t[2], 128 + t[3], t[1], t[1]);
        put(W + "object_tire_" + s + "_2.png", 256 + t[4], 128 + t[5], t2, t2);
        put(W + "object_tire_" + s + "_2_dirt.png", 256 + t[4], 128 + t[5], d2, d2);
        put(W + "object_mainbody_" + s + ".png", 256, 128, 512, 256);
        put(W + "D_dirt_layer_1_" + std::to_string(dirtOf[n - 1]) + ".png", 256, 128, 512, 256);
        put(W + "D_dirt_layer_2_" + std::to_string(dirtOf[n - 1]) + ".png", 256, 128, 512, 256);
        // The pop must happen even when the mask cannot be read, to balance the push. In that case
        // the group is discarded and only the shadow remains visible.
        cairo_pattern_t* group = cairo_pop_group(cr);
        cairo_surface_t* m = readImage(assetDir + "/" + W + "object_mask_" + s + ".png");
        if (m) {
            // white = visible: turn the mask's brightness into alpha
            int mw = cairo_image_surface_get_width(m), mh = cairo_image_surface_get_height(m);
            cairo_surface_t* a = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
            cairo_surface_flush(m);
            for (int y = 0; y < mh; ++y) {
                auto* src = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m) + y * cairo_image_surface_get_stride(m));
                unsigned char* dst = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
                // Takes bits 8 to 15, the green channel, as the brightness; in a grey mask all
                // channels are equal, so white gives 255 and black 0.
                for (int x = 0; x < mw; ++x) dst[x] = (src[x] >> 8) & 255;
            }
            cairo_surface_mark_dirty(a);
            // The source is set before the scaling, which fixes the group at full size; only the
            // mask is halved, so a 1024 by 512 mask covers the 512 by 256 body.
            cairo_set_source(cr, group);
            cairo_save(cr);
            cairo_scale(cr, 0.5, 0.5);
            cairo_mask_surface(cr, a, 0, 0);
            cairo_restore(cr);
            cairo_surface_destroy(a);
            cairo_surface_destroy(m);
        }
        cairo_pattern_destroy(group);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool ok = writePng(sheet, out);
    cairo_surface_destroy(sheet);
    return ok ? 0 : 1;
}

}  // namespace assetgen
