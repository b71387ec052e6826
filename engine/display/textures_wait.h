#pragma once
#include <functional>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scope.h"
#include "engine/display/stage.h"

namespace eng {

// Runs `then` once the pictures of every object are ready to draw (Stage::texturesReady, which also asks
// for those not ready yet), looking once now and then each frame; after maxWaitMs on the clock it runs
// anyway, and the pictures are drawn as they come. Nothing runs once the scope is cleared or gone.
void whenTexturesReady(Stage& stage, Scope& scope, const Clock& clock, std::vector<Ref<DisplayObject>> objects,
                       double maxWaitMs, std::function<void()> then);
// The same, and also waits until alsoReady says so (sounds decoding in the background), within the same
// maxWaitMs. Only a stage that makes pictures ready ahead waits for that too: a run that draws its
// screenshots alone starts at once, as it does for pictures.
void whenTexturesReady(Stage& stage, Scope& scope, const Clock& clock, std::vector<Ref<DisplayObject>> objects,
                       std::function<bool()> alsoReady, double maxWaitMs, std::function<void()> then);

}  // namespace eng
