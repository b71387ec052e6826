#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/audio/backend.h"

namespace eng {

// No device: knows each sound's real length (from its headers) so the channel model ends playbacks on
// the content clock exactly when a device would. Keeps what a device would be told, for tests.
class SilentAudioBackend : public AudioBackend {
  public:
    struct ChannelState {
        int id = 0;  // 0: nothing on the channel
        bool paused = false;
        float gain = 0;
    };

    const char* name() const override { return "silent"; }
    bool reportsEnds() const override { return false; }
    Loaded load(const std::string& path) override;
    void unload(int id) override;
    bool play(int channel, int id, int loops, double cutoffMs, uint64_t token) override;
    void stop(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void setGain(int channel, float gain01) override;
    std::vector<Ended> takeEnded() override { return {}; }

    const ChannelState& channel(int channel) const { return channels_.at(size_t(channel - 1)); }

  private:
    std::vector<bool> loaded_;  // by id - 1
    std::vector<int> freeIds_;  // unloaded ids, taken again by later loads
    std::array<ChannelState, kChannels> channels_{};
};

}  // namespace eng
