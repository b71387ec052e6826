#pragma once
#include <cstdint>
#include <string>

namespace eng {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase p);

// One finger's event, in content units. `target` is the object the event is being offered to.
struct TouchEvent {
    int64_t id = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
    float xStart = 0, yStart = 0;
    double timeMs = 0;
    DisplayObject* target = nullptr;
    // The object whose listener consumed this touch's "began", for every later event of the touch;
    // null while nothing has (and during "began" itself). Lets a listener refuse a finger that started
    // on something else.
    DisplayObject* startedOn = nullptr;
};

// A touch that ended within 10 units of where it began, offered to the objects under the finger.
struct TapEvent {
    float x = 0, y = 0;
    int numTaps = 1;
    double timeMs = 0;
    DisplayObject* target = nullptr;
};

struct KeyEvent {
    std::string keyName;  // "back", "volumeUp", "volumeDown", ...
    std::string phase;    // "down" or "up"
};

}  // namespace eng
