#pragma once
#include <array>
#include <string>

namespace eng {
class ImageSource;
}

namespace cw {

// One row of the car table `graphicslevelinfos`, in its column order. Positions are content units:
// tires relative to the car group's origin (the body's centre), fumes on the screen.
struct CarInfo {
    float shadowW, shadowH;
    float tire1W, tire1H;
    float tire2W, tire2H;
    float bodyW, bodyH;
    float tire1DirtW, tire1DirtH;
    float tire2DirtW, tire2DirtH;
    float tire1X, tire1Y;
    float tire2X, tire2Y;
    float fumesX, fumesY;
    int shadow;
    int dirt1, dirt2;
    const char* fumesEmitter;
};

// The twelve cars; row i - 1 is car i. fumesY is given for H = 320.
CarInfo graphicslevelinfos(int objectnumber, float H = 320);

// Engine sound, horn and the engine channel's volume per car.
struct CarSound {
    int engine, horn;
    float volume25;
};
CarSound carsound(int objectnumber);

// The dirt splats the jet washes off: layout 1..6, splat 1..5, relative to the car group's origin.
constexpr int kSplatLayoutCount = 6, kSplatsPerCar = 5;
struct SplatSpot {
    float x, y;
};
SplatSpot splatSpot(int layout, int splat);

// The car's image names; the body follows the language for the cars that carry a word.
std::string carBodyImage(int objectnumber, const std::string& language, eng::ImageSource* images);

}  // namespace cw
