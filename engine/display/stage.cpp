#include "engine/display/stage.h"

#include <cmath>

#include "engine/display/sprite.h"

namespace eng {

Stage::Stage() : root_(std::make_shared<Group>()) { root_->name = "stage"; }

std::shared_ptr<Image> Stage::capture(DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    if (b.empty()) b = {obj.x, obj.y, obj.x, obj.y};
    PixelsPtr px;
    if (capture_) px = capture_(obj, b);
    if (!px) {
        auto blank = std::make_shared<Pixels>();
        blank->width = std::max(1, static_cast<int>(std::ceil(b.width())));
        blank->height = std::max(1, static_cast<int>(std::ceil(b.height())));
        blank->rgba.assign(static_cast<size_t>(blank->width) * blank->height * 4, 0);
        px = blank;
    }
    auto img = std::make_shared<Image>(px, b.width(), b.height());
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
