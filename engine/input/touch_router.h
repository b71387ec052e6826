#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/stage.h"

namespace eng {

class ErrorSink;

// Routes fingers to display objects: topmost object under the point first, then up through its parent
// groups, then the next object beneath, until a listener consumes the event. Focus, multi-touch and
// taps as the engine defines them.
class TouchRouter {
public:
    static constexpr float kTapSlop = 10.0f;

    TouchRouter(Stage& stage, ErrorSink* errors) : stage_(stage), errors_(errors) {}

    void setMultitouch(bool on) { multitouch_ = on; }
    bool multitouch() const { return multitouch_; }

    // The object receives every later event of the touch, wherever the finger is; null releases.
    void setFocus(DisplayObject* obj, int64_t touchId);
    DisplayObject* focus(int64_t touchId) const;

    // Delivers one finger event (content units). xStart, yStart and target are filled in here.
    void dispatch(int64_t id, TouchPhase phase, float x, float y, double timeMs);

    // The hittable leaf objects under a content point, topmost first.
    std::vector<std::shared_ptr<DisplayObject>> hitTest(float x, float y) const;
    bool hits(const DisplayObject& o, float x, float y) const;

    size_t activeTouches() const { return touches_.size(); }

    // Asks the image source ahead for the hit masks of objects that came (a hit test reads a mask's
    // pixels, which would otherwise be decoded at the first touch). Call once a frame: it looks through
    // the tree when objects were added, at most every few frames in a large tree.
    void prefetchHitMasks();
    // The source let its pixels go: the next call looks again.
    void hitMasksReleased() { maskWalkInsertions_ = ~uint64_t{0}; }

private:
    struct Touch {
        float xStart = 0, yStart = 0;
        Ref<DisplayObject> focus;
        bool hasFocus = false;
        Ref<DisplayObject> startedOn;  // what consumed its "began"
    };
    std::vector<std::shared_ptr<DisplayObject>> offerOrder(float x, float y) const;
    bool offer(DisplayObject& o, TouchEvent& ev);
    bool offerTap(DisplayObject& o, TapEvent& ev);
    // What a walk down the tree carries: the point, and content -> the parent's local space, so that no
    // object walks up to the root for its own matrix.
    struct Walk {
        float x, y;
        bool listenersOnly;  // leaves nobody listens to (themselves or above) are not wanted
        std::vector<std::shared_ptr<DisplayObject>>& out;
    };
    void collect(const std::shared_ptr<DisplayObject>& o, const Mat2D& parentInverse, float parentAlpha,
                 bool listenedAbove, Walk& walk) const;
    std::vector<std::shared_ptr<DisplayObject>> hitLeaves(float x, float y, bool listenersOnly) const;
    bool insideMask(const DisplayObject& o, float lx, float ly) const;
    bool insideShape(const DisplayObject& o, float lx, float ly) const;
    void deliverTap(float x, float y, double timeMs);

    Stage& stage_;
    ErrorSink* errors_;
    bool multitouch_ = false;
    std::map<int64_t, Touch> touches_;
    uint64_t maskWalkInsertions_ = ~uint64_t{0};
    uint64_t maskCalls_ = 0, maskWalkCall_ = 0;
    size_t maskWalkObjects_ = 0;
};

// Every key event goes to one handler that says whether it consumed it. An unconsumed "back" release asks
// the app to quit, which is the platform's default.
class KeyRouter {
public:
    explicit KeyRouter(ErrorSink* errors) : errors_(errors) {}
    void setHandler(std::function<bool(const KeyEvent&)> h) { handler_ = std::move(h); }
    // Returns whether the handler consumed the event.
    bool dispatch(const KeyEvent& ev);
    bool quitRequested() const { return quit_; }
    void clearQuit() { quit_ = false; }

private:
    std::function<bool(const KeyEvent&)> handler_;
    ErrorSink* errors_;
    bool quit_ = false;
};

}  // namespace eng
