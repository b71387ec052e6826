/*
 * Walks the display tree to find what of it can show, to capture a subtree as an image and to pass
 * time to its moving objects. capture() relies on visibleBounds() for the area, then on the hook
 * for the pixels. Both the hook and the image source are optional, and each has a fallback.
 */
#include "engine/display/stage.h"

#include <algorithm>
#include <cmath>

#include "engine/display/sprite.h"

namespace eng {

Stage::Stage() : root_(std::make_shared<Group>()) { root_->name = "stage"; }

// Opacity multiplies on the way down, and boxes join on the way up in content space. A container's
// clip and an object's mask then cut the joined box, so they limit the whole subtree.
Bounds Stage::visibleBounds(const DisplayObject& o, float parentAlpha) {
    const float a = parentAlpha * o.alpha;
    if (!o.isVisible || a <= 0) return {};
    Bounds b;
    if (o.kind() == Kind::Group || o.kind() == Kind::Container) {
        for (auto& c : static_cast<const Group&>(o).children()) b.add(visibleBounds(*c, a));
    } else {
        b = o.contentBounds();
    }
    auto clip = [&b](const Bounds& box) {
        b = {std::max(b.xMin, box.xMin), std::max(b.yMin, box.yMin), std::min(b.xMax, box.xMax),
             std::min(b.yMax, box.yMax)};
    };
    if (b.empty()) return {};
    const Mat2D m = o.contentMatrix();
    if (o.kind() == Kind::Container) clip(m.map(static_cast<const Container&>(o).clipBox()));
    if (o.mask && images_) {
        // A mask whose image has no known size cuts nothing.
        if (auto size = images_->contentSize(o.mask->image)) {
            const Mask& k = *o.mask;
            // A mirrored mask has a negative scale, which would swap the box's edges without fabs:
            // size 100 at -0.5 gives a half-width of 25.
            const float hw = std::fabs(k.xScale) * size->x / 2, hh = std::fabs(k.yScale) * size->y / 2;
            clip(m.map(Bounds{k.x - hw, k.y - hh, k.x + hw, k.y + hh}));
        }
    }
    return b.empty() ? Bounds{} : b;
}

std::shared_ptr<Image> Stage::capture(DisplayObject& obj) {
    // What can show: hidden and transparent parts add nothing, and clips and masks cut it.
    Bounds b = visibleBounds(obj);
    if (b.empty()) b = {obj.x, obj.y, obj.x, obj.y};
    PixelsPtr px;
    if (capture_) px = capture_(obj, b);
    // Reached with no hook or when the hook returns null. Sizes round up and stay at least 1, so
    // an empty area still yields a valid one-pixel picture.
    if (!px) {
        auto blank = std::make_shared<Pixels>();
        blank->width = std::max(1, static_cast<int>(std::ceil(b.width())));
        blank->height = std::max(1, static_cast<int>(std::ceil(b.height())));
        blank->rgba.assign(static_cast<size_t>(blank->width) * blank->height * 4, 0);
        px = blank;
    }
    auto img = std::make_shared<Image>(px, b.width(), b.height());
    // An object without a parent gets its capture put in the root.
    Group* parent = obj.parent() ? obj.parent() : root_.get();
    // Place it in the parent's space so that it covers the group exactly.
    Mat2D toParent = parent->contentMatrix().inverse();
    Vec2 c = toParent.apply((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    img->x = c.x;
    img->y = c.y;
    parent->insert(img);
    return img;
}

namespace {
void advanceTree(DisplayObject& o, double dtMs) {
    if (o.kind() == Kind::Sprite) {
        static_cast<Sprite&>(o).step(dtMs);
    } else if (auto* a = dynamic_cast<Animated*>(&o)) {
        a->advance(dtMs);
    }
    if (o.kind() == Kind::Group || o.kind() == Kind::Container) {
        auto& g = static_cast<Group&>(o);
        // A copy: sprite callbacks may change the tree.
        auto kids = g.children();
        // The copied pointers keep each child alive during the walk. A child added to this group
        // by a callback waits for the next advance.
        for (auto& c : kids)
            if (!c->isRemoved()) advanceTree(*c, dtMs);
    }
}
}  // namespace

void Stage::advance(double dtMs) { advanceTree(*root_, dtMs); }

Vec2 Stage::imageSize(const std::string& name, Vec2 fallback) {
    if (images_)
        if (auto s = images_->contentSize(name)) return *s;
    return fallback;
}

}  // namespace eng
