/*
 * Turns a sound key into a playback on the host's audio and makes emitters from the host's
 * particles and random stream; callers start the emitters themselves.
 */
#include "game/level/level_stage.h"

#include "game/shell/emitters.h"

namespace cw {

void LevelStage::play(const std::string& key, int channel, int loops, double fadeInMs) const {
    auto it = al_sounds.find(key);
    if (it == al_sounds.end()) return;
    eng::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.fadeInMs = fadeInMs;
    h.audio.play(it->second, o);
}

std::shared_ptr<eng::Emitter> LevelStage::emitter(eng::Group& parent, const std::string& file) const {
    return newStoppedEmitter(h.particles, h.engine.random, parent, file);
}

}  // namespace cw
