#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// What plays the sounds. Channels here are the game's 1 to 32. Everything is called on the game's
// thread; a backend whose device reports ends on another thread queues them for takeEnded().
class AudioBackend {
  public:
    static constexpr int kChannels = 32;

    struct Loaded {
        int id = 0;  // 0: could not be loaded
        double lengthMs = 0;
        size_t bytes = 0;  // memory the decoded sound takes
        std::string error;
    };
    struct Ended {
        int channel = 0;
        uint64_t token = 0;  // the token given to play(): tells this playback from a later one
    };

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // True when the device itself reports ends (through takeEnded); false when the channel model must
    // end each playback by its length on the content clock.
    virtual bool reportsEnds() const = 0;

    virtual Loaded load(const std::string& path) = 0;
    virtual void unload(int id) = 0;
    // A backend that decodes sounds whole may let one's decoded data go while its id stays (release;
    // channels playing it stop), and decode it again in the background (prepare). ready: nothing is left
    // to wait for before it plays. A sound played while released is decoded there and then.
    virtual void release(int /*id*/) {}
    virtual void prepare(int /*id*/) {}
    virtual bool ready(int /*id*/) const { return true; }
    // loops: -1 for ever, n for n extra repeats; cutoffMs 0 for none. False if nothing could start.
    virtual bool play(int channel, int id, int loops, double cutoffMs, uint64_t token) = 0;
    virtual void stop(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    // The channel's effective gain, 0..1 (channel volume, fade-in and master volume combined).
    virtual void setGain(int channel, float gain01) = 0;
    // Ends the device reported since the last call, in order.
    virtual std::vector<Ended> takeEnded() = 0;
};

}  // namespace eng
