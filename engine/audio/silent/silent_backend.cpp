/*
 * Stands in for a sound device by bookkeeping alone: load() measures a file and hands out an id,
 * play() ties that id to a channel, and the other calls edit that channel's state. No playback
 * ever ends here by itself; a channel keeps its id until stop(), unload() or another play().
 */
#include "engine/audio/silent/silent_backend.h"

#include "engine/audio/sound_length.h"

namespace eng {

AudioBackend::Loaded SilentAudioBackend::load(const std::string& path) {
    Loaded out;
    std::optional<double> ms = soundLengthMsOfFile(path);
    if (!ms) {
        out.error = "not a WAV, MP3 or Ogg Vorbis file";
        return out;
    }
    if (freeIds_.empty()) {
        loaded_.push_back(true);
        // Ids start at 1 because 0 marks an idle channel: the third sound gets id 3 and sits in
        // loaded_[2].
        out.id = int(loaded_.size());
    } else {
        out.id = freeIds_.back();
        freeIds_.pop_back();
        loaded_[size_t(out.id - 1)] = true;
    }
    out.lengthMs = *ms;
    return out;
}

void SilentAudioBackend::unload(int id) {
    // The loaded check keeps a second unload from queueing the id twice, which would give two
    // later sounds the same id.
    if (id >= 1 && size_t(id) <= loaded_.size() && loaded_[size_t(id - 1)]) {
        loaded_[size_t(id - 1)] = false;
        freeIds_.push_back(id);
    }
    for (ChannelState& c : channels_)
        if (c.id == id) c = ChannelState{};
}

bool SilentAudioBackend::play(int channel, int id, int, double, uint64_t) {
    if (channel < 1 || channel > kChannels || id < 1 || size_t(id) > loaded_.size() ||
        !loaded_[size_t(id - 1)])
        return false;
    // Gain is left alone, so a setGain() made before play() still holds.
    ChannelState& c = channels_[size_t(channel - 1)];
    c.id = id;
    c.paused = false;
    return true;
}

void SilentAudioBackend::stop(int channel) {
    if (channel >= 1 && channel <= kChannels) {
        float gain = channels_[size_t(channel - 1)].gain;
        channels_[size_t(channel - 1)] = ChannelState{0, false, gain};
    }
}

void SilentAudioBackend::pause(int channel) {
    if (channel >= 1 && channel <= kChannels) channels_[size_t(channel - 1)].paused = true;
}

void SilentAudioBackend::resume(int channel) {
    if (channel >= 1 && channel <= kChannels) channels_[size_t(channel - 1)].paused = false;
}

void SilentAudioBackend::setGain(int channel, float gain01) {
    if (channel >= 1 && channel <= kChannels) channels_[size_t(channel - 1)].gain = gain01;
}

}  // namespace eng
