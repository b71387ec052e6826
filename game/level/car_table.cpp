/*
 * Turns a car number, or a layout and splat number, into sizes, places, sounds and picture names
 * by looking them up in constant tables. Numbers count from 1 and the arrays from 0, so the table
 * lookups check the range first and then subtract one. A number out of range throws
 * std::out_of_range instead of reading past a table. No call changes any state, so their order is
 * free.
 */
#include "game/level/car_table.h"

#include <stdexcept>

#include "game/shell/language_image.h"

namespace cw {
namespace {
// The kRows entries fill these fields by position, so a new field or a changed order means editing
// all twelve rows.
struct Row {
    float t1, t2, d1, d2, t1x, t1y, t2x, t2y, fx, fyOffset;
    int shadow, dirt1, dirt2;
    const char* fumes;
};
// Tire sizes and dirt sizes are square; the fumes stand at 0.37 H plus the offset.
constexpr std::array<Row, 12> kRows{{
    {112, 112, 98, 98, -130, 70, 140, 70, -256, 64, 1, 1, 1, "carfumes.json"},
    {112, 112, 98, 98, -132, 70, 128, 70, -256, 64, 1, 1, 1, "carfumes.json"},
    {116, 116, 112, 112, -128, 68, 124, 68, -196, 38, 2, 2, 2, "carfumes2.json"},
    {102, 102, 98, 98, -122, 76, 134, 76, -256, 64, 1, 3, 3, "carfumes2.json"},
    {112, 112, 98, 98, -132, 76, 134, 76, -256, 64, 1, 4, 4, "carfumes2.json"},
    {106, 106, 98, 98, -139, 76, 150, 76, -256, 64, 1, 5, 5, "carfumes3.json"},
    {112, 112, 114, 114, -122, 70, 114, 70, -196, 38, 2, 7, 7, "carfumes2.json"},
    {114, 114, 112, 112, -122, 70, 108, 70, -196, 38, 2, 8, 8, "carfumes2.json"},
    {138, 106, 136, 104, -18, 58, 170, 74, -256, 68, 2, 9, 9, "carfumes2.json"},
    {112, 112, 102, 102, -132, 76, 134, 76, -196, 38, 2, 10, 10, "carfumes.json"},
    {113, 113, 112, 112, -132, 74, 130, 74, -256, 64, 3, 11, 11, "carfumes4.json"},
    {113, 113, 112, 112, -132, 74, 130, 74, -256, 64, 1, 12, 12, "carfumes2.json"},
}};
constexpr std::array<CarSound, 12> kSounds{{
    {2, 1, 0.4f}, {2, 3, 0.5f}, {3, 3, 1}, {3, 2, 0.5f}, {3, 2, 0.3f}, {2, 3, 0.3f},
    {3, 3, 1}, {3, 1, 0.2f}, {3, 3, 1}, {2, 2, 0.7f}, {1, 3, 1}, {3, 3, 1},
}};

// Where the five dirt splats sit on the car, relative to its centre, in each of the six layouts.
constexpr float kSplatLayouts[6][5][2] = {
    {{-90, -80}, {-50, -20}, {10, 40}, {70, -60}, {90, 70}},
    {{-70, -40}, {-40, -20}, {20, 60}, {60, -50}, {80, 60}},
    {{-80, -70}, {-50, -40}, {30, 70}, {60, -60}, {70, 20}},
    {{-90, -20}, {-50, -60}, {15, 0}, {40, -60}, {80, 50}},
    {{-90, -65}, {-30, -40}, {0, 30}, {60, -60}, {80, 75}},
    {{-85, -10}, {-40, -70}, {10, 10}, {70, 60}, {85, -60}},
};

// The 12 is the length of both kRows and kSounds; a further car needs a row in each and a higher
// bound here.
void check(int n) {
    if (n < 1 || n > 12) throw std::out_of_range("no car " + std::to_string(n) + " in the car table");
}
}  // namespace

CarInfo graphicslevelinfos(int n, float H) {
    check(n);
    const Row& r = kRows[size_t(n - 1)];
    // Each square size fills both width and height. For car 3 at H = 320, fumesY is 0.37 * 320 +
    // 38 = 156.4.
    return CarInfo{512, 256, r.t1, r.t1, r.t2, r.t2, 512, 256, r.d1, r.d1, r.d2, r.d2,
                   r.t1x, r.t1y, r.t2x, r.t2y, r.fx, 0.37f * H + r.fyOffset, r.shadow, r.dirt1, r.dirt2, r.fumes};
}

CarSound carsound(int n) {
    check(n);
    return kSounds[size_t(n - 1)];
}

SplatSpot splatSpot(int layout, int splat) {
    if (layout < 1 || layout > kSplatLayoutCount || splat < 1 || splat > kSplatsPerCar)
        throw std::out_of_range("no splat " + std::to_string(splat) + " in layout " + std::to_string(layout));
    // Layout 2, splat 3 reads kSplatLayouts[1][2], which is {20, 60}.
    const float* p = kSplatLayouts[size_t(layout - 1)][size_t(splat - 1)];
    return {p[0], p[1]};
}

// The number is not checked here; it goes into the name as it is.
std::string carBodyImage(int n, const std::string& language, eng::ImageSource* images) {
    return languageImage(images, "images/washingobjects/object_mainbody_" + std::to_string(n), language);
}

}  // namespace cw
