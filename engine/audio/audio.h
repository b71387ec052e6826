#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/backend.h"
#include "engine/core/handle.h"

namespace eng {

class Clock;
class ErrorSink;
class Trace;

struct SoundTag;
using SoundId = Handle<SoundTag>;

struct PlayOptions {
    int channel = 0;        // 1..32; 0: the first free channel from 1
    int loops = 0;          // extra repeats; -1 for ever
    double durationMs = 0;  // cut-off after this much playing time; 0: none
    double fadeInMs = 0;    // rises from silence to the channel volume
    // completed: true when the sound ended by itself (or at its cut-off), false when it was stopped.
    std::function<void(bool completed)> onComplete;
};

// The game's 32 channels on top of a backend. Everything is on the game's thread: device callbacks are
// queued and their completions run in update(). Channel volumes, fades and fade-ins follow the content
// clock, so scripted runs repeat exactly.
class Audio {
  public:
    static constexpr int kChannels = AudioBackend::kChannels;
    using Resolver = std::function<std::string(const std::string& gamePath)>;

    struct Config {
        const Clock* clock = nullptr;  // required
        Resolver resolver;             // game name -> file; empty: the name is the file
        Trace* trace = nullptr;
        ErrorSink* errors = nullptr;  // catches what a completion callback throws
        // End every playback by its length on the content clock even when the device reports ends
        // (scripted runs step faster than real time).
        bool endsOnContentClock = false;
    };

    struct ChannelInfo {
        int channel = 0;
        std::string sound;  // the game's name of the sound
        float volume = 1;   // the channel volume
        bool paused = false;
    };

    Audio(std::unique_ptr<AudioBackend> backend, Config config);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // A name loaded twice gives the same sound. A missing or unreadable file gives one console line and
    // a silent sound of 0 ms that still "plays" and completes. A file decoded before and kept (below) is
    // not decoded again.
    SoundId load(const std::string& gamePath);
    // Stops the channels playing it (completed false) and frees the handle. The decoded sound is kept
    // for a later load of the same file (scenes load their sounds at every build), up to kKeptBytes of
    // sounds nobody holds, the longest unused going first: enough for the clicks every scene has, not for
    // a scene's whole set, which would sit decoded beside the next scene's. Sounds over kKeptSoundBytes
    // (music, the splash's jingle heard once a run) are not kept. A backend that decodes in the background
    // has what was not kept again before it is played.
    void unload(SoundId sound);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads decodes on the game's thread: there the whole set is worth keeping.
    static constexpr size_t kKeptBytes = size_t(12) << 20;
    static constexpr size_t kKeptSoundBytes = size_t(2) << 20;  // about 12 s of 44.1 kHz stereo
#else
    static constexpr size_t kKeptBytes = size_t(2) << 20;
    static constexpr size_t kKeptSoundBytes = size_t(256) << 10;  // about 1.5 s of 44.1 kHz stereo
#endif
    size_t keptBytes() const { return keptBytes_; }
    double lengthMs(SoundId sound) const;
    // For sounds few plays hear (a show's): release lets the decoded sound go while the handle stays, with
    // its length, once no channel plays it (a playing one ends first); prepare has it decoded again in the
    // background, and ready says once it is (true for a sound that was never let go). A sound played while
    // not ready is decoded there and then. Every name of the same file shares this.
    void release(SoundId sound);
    void prepare(SoundId sound);
    bool ready(SoundId sound) const;

    // Returns the channel, or 0 when the channel is busy (nothing starts), none is free or the sound is
    // unknown.
    int play(SoundId sound, PlayOptions options = {});
    // First channel from `from` upwards that is neither playing nor paused; 0 if none.
    int findFreeChannel(int from = 1) const;
    // channel 0: every channel. Completions (completed false) run at the next update.
    void stop(int channel = 0);
    void pause(int channel = 0);
    void resume(int channel = 0);

    // Channel volume 0..1, kept across plays; channel 0 sets every channel. Cancels a running fade.
    void setVolume(float volume01, int channel = 0);
    // channel 0: the master volume.
    float getVolume(int channel) const;
    // Moves the channel volume (channel 0: every channel) to volume01 over timeMs; the sound goes on.
    void fade(int channel, double timeMs, float volume01);
    void setMasterVolume(float volume01);
    float masterVolume() const { return master_; }

    // While the program is in the background the device stays silent: playing channels are held on the
    // device and the gains sent are 0. The channel model is untouched, so the game sees no change.
    void setSuspended(bool on);
    bool suspended() const { return suspended_; }

    bool isPlaying(int channel) const;  // started and not paused
    bool isActive(int channel) const;   // playing or paused
    bool isPaused(int channel) const;

    // Once a frame on the game thread: ends due playbacks, advances fades, runs queued completions.
    void update();

    // Channels with a sound on them, in channel order (for the dump).
    std::vector<ChannelInfo> activeChannels() const;
    const char* backendName() const { return backend_->name(); }

  private:
    struct Sound {
        uint32_t generation = 1;
        bool used = false;
        std::string name;
        std::string file;
        int backendId = 0;
        double lengthMs = 0;
        size_t bytes = 0;
        bool released = false;
    };
    // A decoded sound no handle holds, by file.
    struct Kept {
        int backendId = 0;
        double lengthMs = 0;
        size_t bytes = 0;
        uint64_t unloadedAt = 0;  // order of the unloads, for the eviction
    };
    struct Channel {
        float volume = 1;
        bool fading = false;
        double fadeStartMs = 0, fadeMs = 0;
        float fadeFrom = 1, fadeTo = 1;

        bool active = false;
        bool paused = false;
        bool contentTimed = true;
        uint64_t token = 0;
        SoundId sound;
        double endAtMs = std::numeric_limits<double>::infinity();
        double pausedAtMs = 0;
        double fadeInStartMs = 0, fadeInMs = 0;
        float sentGain = -1;
        std::function<void(bool)> onComplete;
    };

    const Sound* lookup(SoundId id) const;
    void keep(const Sound& s);
    // Lets a released sound's decoded data go unless a channel still plays it.
    void releaseIfSilent(int backendId);
    bool valid(int channel) const { return channel >= 1 && channel <= kChannels; }
    Channel& at(int channel) { return channels_[size_t(channel - 1)]; }
    const Channel& at(int channel) const { return channels_[size_t(channel - 1)]; }
    double now() const;
    // Ends the playback on a channel; stopped: by code (sound.stop) rather than by itself (sound.end).
    void finish(int channel, bool stopped);
    void setOneVolume(int channel, float volume01);
    void startFade(int channel, double timeMs, float volume01);
    void pushGain(int channel, bool force = false);
    void traceVolume(int channel, float volume01, double fadeMs);

    std::unique_ptr<AudioBackend> backend_;
    Config config_;
    std::vector<Sound> sounds_;
    std::unordered_map<std::string, SoundId> byName_;
    std::unordered_map<std::string, Kept> kept_;
    size_t keptBytes_ = 0;
    uint64_t unloads_ = 0;
    std::array<Channel, kChannels> channels_{};
    float master_ = 1;
    bool suspended_ = false;
    uint64_t nextToken_ = 1;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
