#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

// Drawing helpers shared by every painter: one picture-book style (flat shapes, soft vertical
// gradients, a dark rounded outline) so that the cars, buttons and scenery belong together.
namespace assetgen {

struct RGB {
    double r, g, b;
};
RGB hex(uint32_t rgb);
RGB mix(RGB a, RGB b, double t);
RGB lighter(RGB c, double t);  // towards white
RGB darker(RGB c, double t);   // towards black

extern const RGB kInk;  // the outline colour

// What a painter gets: a context scaled so that (0,0)-(w,h) are content units of the file.
struct Ctx {
    cairo_t* cr;
    double w, h;
    double scale;  // device pixels per content unit
    const Entry& entry;
    bool de;  // the German variant is being drawn
    std::string lang = "en";  // the language of the words drawn (file-name tag: "de", "ja", "zh-Hant")
};

using Painter = std::function<void(Ctx&)>;
void registerPainter(const std::string& path, Painter p);
// The painter of a word-carrying image again for every other language: stem + "_" + tag + ".png".
void registerInEveryLanguage(const std::string& stem, const Painter& p);
const Painter* findPainter(const std::string& path);
// Each painting file registers its painters in one function, called once from main.
void registerShellPainters();
void registerCarPainters();
void registerLevelPainters();
void registerEffectPainters();
void registerMenuPainters();
void registerSheetPainters();
void registerDragonPainters();

void setColor(cairo_t* cr, RGB c, double a = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Closed polygon whose corners are rounded by radius[i] (the same radius for all if one value).
void roundedPoly(cairo_t* cr, const std::vector<double>& xy, const std::vector<double>& radius);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotDeg = -90);

// Fills the current path with a soft top-to-bottom gradient of c and strokes it in ink; keeps no path.
void fillOutlined(cairo_t* cr, RGB c, double outline, double gradient = 0.25);
// Same with a flat fill.
void fillFlatOutlined(cairo_t* cr, RGB c, double outline);
// A white sheen over the upper part of the current path (call with the path set; keeps no path).
void gloss(cairo_t* cr, double alpha = 0.35);

void drawStar(cairo_t* cr, double cx, double cy, double r, RGB c, double outline);
void drawBubble(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);
void drawCloud(cairo_t* cr, double x, double y, double w, double h, double outline);
void drawHeart(cairo_t* cr, double cx, double cy, double s, RGB c, double outline);

// Bold rounded lettering centred on (cx, cy), fitted into maxW if given; outlined for readability.
// The face drawText uses on this thread: one whose letters cover the script of the words being drawn.
void setTextFace(const char* family);

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, RGB fill,
              double outline, double maxW = 0, RGB outlineColor = {0.18, 0.14, 0.25});

// Per-pixel fields (mud, noise, water): fn(u, v) in content units returns premultiplied-safe RGBA 0..1.
struct RGBA {
    double r, g, b, a;
};
void paintField(Ctx& c, double x, double y, double w, double h, const std::function<RGBA(double, double)>& fn);

// Smooth value noise and fractal sum in roughly [0, 1]; period > 0 makes it tile in x and y.
double noise2(double x, double y, int seed, int period = 0);
double fbm(double x, double y, int seed, int octaves = 4, int period = 0);
double hash01(int x, int y, int seed);

}  // namespace assetgen
