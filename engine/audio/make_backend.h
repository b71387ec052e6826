#pragma once
#include <memory>

#include "engine/audio/backend.h"

namespace eng {

// The SDL_mixer device when wanted and one opens, else the silent backend with one console line saying
// why. Headless runs and tests ask for no device.
std::unique_ptr<AudioBackend> makeAudioBackend(bool wantDevice);

}  // namespace eng
