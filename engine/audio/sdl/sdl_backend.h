#pragma once
#include <memory>
#include <string>

#include "engine/audio/backend.h"

namespace eng {

// SDL2_mixer: 32 mixing channels, sounds decoded whole into memory (MP3, WAV, Ogg) on a loader thread, music
// streamed from its file (one piece at a time). The mixer reports
// ends on its audio thread; they are queued here and handed over in takeEnded() on the game's thread.
// Only one may be open at a time (SDL_mixer has one device).
class SdlAudioBackend : public AudioBackend {
  public:
    // Sounds this long or longer stream from their file instead of being decoded whole.
    static constexpr double kStreamFromMs = 15000;
    // Opens the device; null, with the reason in *why, when none opens.
    static std::unique_ptr<SdlAudioBackend> open(std::string* why, double streamFromMs = kStreamFromMs);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl_mixer"; }
    bool reportsEnds() const override { return true; }
    Loaded load(const std::string& path) override;
    void unload(int id) override;
    void release(int id) override;
    void prepare(int id) override;
    bool ready(int id) const override;
    bool play(int channel, int id, int loops, double cutoffMs, uint64_t token) override;
    void stop(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void setGain(int channel, float gain01) override;
    std::vector<Ended> takeEnded() override;

    struct Impl;

  private:
    explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
