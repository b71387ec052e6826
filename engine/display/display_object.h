#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/liveness.h"
#include "engine/display/events.h"
#include "engine/display/types.h"

namespace eng {

class Group;

enum class Kind { Group, Container, Image, Rect, RoundedRect, Circle, Text, Sprite, Emitter, Custom };

// A node of the display tree. Owned by its parent group; everyone else holds a Ref (weak), which reads
// as null once the object is removed.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(Kind k) : kind_(k) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }

    std::string name;

    // Whether the pictures of this object and of everything in it are decoded ahead and kept as textures
    // while it is hidden (not visible, or transparent). Off for big pictures most plays never show: they
    // are asked for when it is turned back on, and go once it is off and the object hidden.
    bool keepsHiddenTextures() const { return keepsHiddenTextures_; }
    void setKeepsHiddenTextures(bool on);
    // Changes of that choice so far, and how many live objects have it off: tell a renderer to look again.
    static uint64_t keepChanges();
    static int64_t notKeeping();

    // Touch and tap listeners: return true to consume the event.
    std::function<bool(TouchEvent&)> onTouch;
    std::function<bool(TapEvent&)> onTap;

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    // Null-safe removal is the caller's: this removes the object from its parent and frees it once
    // nothing is using it any longer.
    void removeSelf();
    void toFront();
    void toBack();

    void setMask(std::string image) {
        mask = std::make_unique<Mask>();
        mask->image = std::move(image);
    }

    // Identity used to cancel an object's transitions, and its liveness for timers and transitions.
    const void* targetId() const { return alive_.get(); }
    Liveness liveness() const { return Liveness(std::weak_ptr<int>(alive_)); }

    // The object's own box in its local space (the anchor already applied); empty for empty groups.
    virtual Bounds localBounds() const = 0;
    // Parent space <- local space.
    Mat2D localMatrix() const;
    // Content space <- local space.
    Mat2D contentMatrix() const;
    Vec2 localToContent(float lx, float ly) const { return contentMatrix().apply(lx, ly); }
    Vec2 contentToLocal(float cx, float cy) const { return contentMatrix().inverse().apply(cx, cy); }
    Bounds contentBounds() const { return contentMatrix().map(localBounds()); }
    // Width and height of the object as it shows on screen (content units, scales applied).
    float contentWidth() const { return contentBounds().width(); }
    float contentHeight() const { return contentBounds().height(); }

    // Alpha including every parent's; visibility likewise.
    float worldAlpha() const;
    bool worldVisible() const;

    // A numeric property by name, for transitions ("x", "alpha", "path.x1", "fill.scaleX", ...); null if none.
    virtual float* property(std::string_view name);

protected:
    friend class Group;
    void markRemoved();

private:
    bool keepsHiddenTextures_ = true;
    bool removed_ = false;
    Group* parent_ = nullptr;
    AliveToken alive_ = makeAliveToken();
    // What a draw reads of every object comes last, next to what a shape adds: a crowd of sprites then
    // costs each frame a few cache lines an object, and moving one touches a single line.
    Kind kind_;

public:
    // Transform and look. Angles in degrees (clockwise on screen); anchors in 0..1 of the object's box.
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;
    float rotation = 0;
    float alpha = 1;
    float anchorX = 0.5f, anchorY = 0.5f;
    bool isVisible = true;
    // Hit even while hidden or transparent (a touch catcher that draws nothing).
    bool isHitTestable = false;
    bool isHitTestMasked = true;
    BlendMode blendMode = BlendMode::Normal;
    Filter filter;
    std::unique_ptr<Mask> mask;
};

// A weak reference to a display object. Reads as null once the object is removed. `->` on a null
// reference throws, which the engine reports as a game error instead of crashing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    Ref(const std::shared_ptr<U>& p) : w_(std::static_pointer_cast<T>(p)) {}
    template <class U>
    Ref(const Ref<U>& o) : w_(std::static_pointer_cast<T>(o.lock())) {}

    std::shared_ptr<T> lock() const {
        auto p = w_.lock();
        if (p && p->isRemoved()) return nullptr;
        return p;
    }
    explicit operator bool() const { return static_cast<bool>(lock()); }
    std::shared_ptr<T> operator->() const {
        auto p = lock();
        if (!p) throw std::runtime_error("attempt to use a removed display object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { w_.reset(); }
    bool operator==(const Ref& o) const { return lock() == o.lock(); }

private:
    std::weak_ptr<T> w_;
};

}  // namespace eng
