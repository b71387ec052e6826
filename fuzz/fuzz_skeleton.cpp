// Skeleton exports: parsed (only std::runtime_error may leave), then posed and animated through every
// animation they hold.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::log::setSink([](const std::string&) {});
    std::shared_ptr<eng::skel::SkeletonData> d;
    try {
        d = std::make_shared<eng::skel::SkeletonData>(
            eng::skel::parseSkeleton(std::string(reinterpret_cast<const char*>(data), size), 0.5f, "fuzz.json"));
    } catch (const std::runtime_error&) {
        // A std::runtime_error is the accepted way to refuse input; another exception type escapes
        // and fails the run.
        return 0;
    }
    eng::skel::Skeleton skeleton(d, [](const std::string& path) { return std::make_shared<eng::Image>(path, 1, 1); });
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    for (const auto& [name, anim] : d->animations) {
        // Each animation gets a fresh state, while the skeleton keeps the pose the previous one
        // left.
        eng::skel::AnimationState state(d);
        state.setAnimation(0, name, true, 0);
        for (int i = 0; i < 8; ++i) {
            // Eight steps cover two durations plus 0.08: a duration of 1 gives steps of 0.26 and
            // 2.08 in all, so it runs past the end. A zero duration still advances by 0.01.
            state.update(anim.duration / 4 + 0.01f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    return 0;
}
