#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

// Children in draw order: the last child is drawn last and lies on top.
class Group : public DisplayObject {
public:
    Group() : DisplayObject(Kind::Group) {}
    ~Group() override;

    // Anchor the group by its children's bounds (otherwise the group's origin is where it stands).
    bool anchorChildren = false;

    // Inserting an object that has a parent moves it. Returns the inserted object.
    template <class T>
    std::shared_ptr<T> insert(std::shared_ptr<T> child) {
        insertAt(children_.size(), child);
        return child;
    }
    // index 0 is the bottom; an index past the end appends.
    void insertAt(size_t index, std::shared_ptr<DisplayObject> child);
    // Creates a T in this group, on top.
    template <class T, class... A>
    std::shared_ptr<T> make(A&&... args) {
        return insert(std::make_shared<T>(std::forward<A>(args)...));
    }
    void remove(DisplayObject* child);
    void removeAll();

    size_t numChildren() const { return children_.size(); }
    DisplayObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    std::shared_ptr<DisplayObject> childShared(const DisplayObject* c) const;
    int indexOf(const DisplayObject* c) const;
    void moveToFront(DisplayObject* c);
    void moveToBack(DisplayObject* c);

    Bounds localBounds() const override;
    // Insertions into any group so far: tells a renderer that objects may have come since it last looked.
    static uint64_t insertions();
    // Offset applied when anchoring by the children's bounds.
    Vec2 childrenAnchorOffset() const;

protected:
    explicit Group(Kind k) : DisplayObject(k) {}

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

// A group that clips its children to a box of width by height, anchored like a shape.
class Container : public Group {
public:
    Container(float w, float h) : Group(Kind::Container), width(w), height(h) {}
    float width, height;
    Bounds clipBox() const {
        return {-anchorX * width, -anchorY * height, (1 - anchorX) * width, (1 - anchorY) * height};
    }
    Bounds localBounds() const override { return clipBox(); }
    float* property(std::string_view name) override;
};

}  // namespace eng
