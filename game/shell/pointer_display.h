#pragma once
#include "engine/app/engine.h"
#include "engine/display/shapes.h"

namespace cw {

// The look of the finger that keys and controllers steer: a big white glove whose fingertip is the point
// it touches, with a ring round the tip that fills while it is down. Drawn in the engine's pointer layer,
// above every scene, the curtain and the dialogs.
class PointerDisplay : public eng::FrameHook {
public:
    static constexpr const char* kImage = "images/pointer.png";
    static constexpr float kSize = 64;

    explicit PointerDisplay(eng::Engine& engine);
    ~PointerDisplay() override;
    PointerDisplay(const PointerDisplay&) = delete;
    PointerDisplay& operator=(const PointerDisplay&) = delete;

    void update(double nowMs, double dtMs) override;

private:
    eng::Engine& engine_;
    eng::Ref<eng::Image> glove_;
    eng::Ref<eng::Circle> ring_;
};

}  // namespace cw
