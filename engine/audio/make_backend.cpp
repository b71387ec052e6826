/*
 * Gives the caller a backend in every case, never null: a failed open() leaves its reason in the
 * log and control falls through to the silent one.
 */
#include "engine/audio/make_backend.h"

#include <string>

#include "engine/audio/sdl/sdl_backend.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/log.h"

namespace eng {

std::unique_ptr<AudioBackend> makeAudioBackend(bool wantDevice) {
    if (wantDevice) {
        std::string why;
        if (auto sdl = SdlAudioBackend::open(&why)) return sdl;
        log::line("Audio: " + why + "; sounds stay silent but keep their lengths");
    }
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace eng
