#include "game/shell/pointer_display.h"

#include <algorithm>

namespace cw {

namespace {
// Where the fingertip lies in the glove's picture, from its top-left corner.
constexpr float kTipX = 16, kTipY = 6;
}  // namespace

PointerDisplay::PointerDisplay(eng::Engine& engine) : engine_(engine) {
    eng::Group& layer = *engine.pointerLayer;
    auto ring = layer.make<eng::Circle>(11);
    ring->setFillColor(1, 0.85f, 0.2f, 0);
    ring->strokeColor = {1, 1, 1, 0.9f};
    ring->strokeWidth = 3;
    ring->name = "pointerring";
    ring_ = ring;
    auto glove = layer.make<eng::Image>(kImage, kSize, kSize);
    glove->name = "pointer";
    glove->x = kSize / 2 - kTipX;
    glove->y = kSize / 2 - kTipY;
    glove_ = glove;
    engine.lateHooks.push_back(this);
}

PointerDisplay::~PointerDisplay() {
    std::erase(engine_.lateHooks, this);
    for (auto* o : {static_cast<eng::DisplayObject*>(glove_.lock().get()),
                    static_cast<eng::DisplayObject*>(ring_.lock().get())})
        if (o) o->removeSelf();
}

void PointerDisplay::update(double, double dtMs) {
    auto glove = glove_.lock();
    auto ring = ring_.lock();
    if (!glove || !ring) return;
    // Pressing squeezes the glove a little towards its tip and fills the ring; both ease in a tenth of a
    // second, so a tap still shows.
    const float want = engine_.pointer.isDown() ? 1.0f : 0.0f;
    const float step = static_cast<float>(dtMs / 100.0);
    float& f = ring->fill.color.a;
    f = want > f ? std::min(want * 0.8f, f + step) : std::max(0.0f, f - step);
    const float press = f / 0.8f;
    const float s = 1.0f - 0.12f * press;
    glove->xScale = glove->yScale = s;
    glove->x = (kSize / 2 - kTipX) * s;
    glove->y = (kSize / 2 - kTipY) * s;
    ring->xScale = ring->yScale = 1.0f - 0.25f * press;
}

}  // namespace cw
