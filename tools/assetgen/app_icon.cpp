/*
 * Paints a square icon at each listed pixel size and saves it as a PNG. paintAppIcon works in a
 * 512-unit square whatever the output size and paints from back to front: the sky card, the grass,
 * car 1, then the bubbles. writeAppIcons gives each size a fresh surface and stops at the first
 * file that cannot be written, leaving those already saved in place.
 */
#include "tools/assetgen/app_icon.h"

#include "tools/assetgen/cars.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/image_io.h"
#include "tools/assetgen/manifest.h"

namespace assetgen {
namespace {

// Drawn in 512 units and scaled: small sizes leave out the bubbles and the grass, which would only blur.
void paintAppIcon(cairo_t* cr, int px) {
    const double s = px / 512.0;
    cairo_scale(cr, s, s);
    const bool small = px <= 32;
    const double inset = small ? 8 : 24, radius = small ? 80 : 96;
    roundedRect(cr, inset, inset, 512 - 2 * inset, 512 - 2 * inset, radius);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 512);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.86, 0.95, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.64, 0.85, 1.0);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    setColor(cr, hex(0x2b3a55));
    cairo_set_line_width(cr, small ? 28 : 14);
    cairo_stroke(cr);

    cairo_save(cr);
    roundedRect(cr, inset, inset, 512 - 2 * inset, 512 - 2 * inset, radius);
    cairo_clip(cr);
    if (!small) {
        ellipsePath(cr, 256, 560, 420, 150);
        fillOutlined(cr, hex(0x7fd65a), 0, 0.2);
    }
    // The car's 512 by 256 body image, as wide as the card allows.
    const double k = small ? 0.98 : 0.86;
    // Puts the image's centre, (256, 128), at x 256 and y 330, or y 300 when small. At k = 0.86
    // the image is about 440 units wide and spans x 36 to 476, inside the card's 24 to 488.
    cairo_translate(cr, 256 - 256 * k, (small ? 300 : 330) - 128 * k);
    cairo_scale(cr, k, k);
    Entry body;
    body.path = "images/washingobjects/object_mainbody_1.png";
    body.width = 512;
    body.height = 256;
    Ctx car{cr, 512, 256, s * k, body, false};
    drawWholeCar(car, 1, false);
    cairo_restore(cr);

    // The restore has dropped the card's clip and the car's scaling, so these are in plain
    // 512-unit coordinates again.
    if (!small) {
        drawBubble(cr, 140, 130, 62);
        drawBubble(cr, 250, 90, 38);
        drawBubble(cr, 370, 140, 50);
    }
}

}  // namespace

bool writeAppIcons(const std::string& outDir, std::string& err) {
    for (int px : kAppIconSizes) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
        cairo_t* cr = cairo_create(surface);
        paintAppIcon(cr, px);
        cairo_destroy(cr);
        const std::string n = std::to_string(px);
        const std::string path = outDir + "/hicolor/" + n + "x" + n + "/apps/carwash.png";
        makeParentDirs(path);
        const bool ok = writePng(surface, path);
        // Released before the result is tested, so the failure return leaks nothing.
        cairo_surface_destroy(surface);
        if (!ok) {
            err = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
