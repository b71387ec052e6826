#include "engine/audio/sdl/sdl_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/core/log.h"

namespace eng {

struct SdlAudioBackend::Impl {
    int rate = 44100;
    int bytesPerFrame = 4;
    std::vector<Mix_Chunk*> chunks;  // by id - 1; null once unloaded
    std::array<std::atomic<uint64_t>, kChannels> tokens{};
    std::mutex endedMutex;
    std::vector<Ended> ended;
};

namespace {
// SDL_mixer's end callback carries no user pointer; the one open backend receives it.
std::atomic<SdlAudioBackend::Impl*> gOpen{nullptr};

// Runs on the audio thread, or on the game's thread inside Mix_HaltChannel.
void onChannelFinished(int sdlChannel) {
    SdlAudioBackend::Impl* impl = gOpen.load();
    if (!impl || sdlChannel < 0 || sdlChannel >= AudioBackend::kChannels) return;
    uint64_t token = impl->tokens[size_t(sdlChannel)].load();
    std::lock_guard<std::mutex> lock(impl->endedMutex);
    impl->ended.push_back({sdlChannel + 1, token});
}

bool validChannel(int channel) {
    return channel >= 1 && channel <= AudioBackend::kChannels;
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return nullptr;
    };
    if (gOpen.load()) return fail("an SDL_mixer device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("no audio subsystem: ") + SDL_GetError());
    int want = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(want);
    if ((got & want) != want) log::line(std::string("Audio: some decoders are missing: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string reason = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    Mix_AllocateChannels(kChannels);

    auto impl = std::make_unique<Impl>();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    impl->rate = freq > 0 ? freq : 44100;
    impl->bytesPerFrame = std::max(1, int(SDL_AUDIO_BITSIZE(format) / 8) * std::max(1, channels));
    gOpen.store(impl.get());
    Mix_ChannelFinished(onChannelFinished);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(impl)));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_ChannelFinished(nullptr);
    gOpen.store(nullptr);
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : impl_->chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioBackend::Loaded SdlAudioBackend::load(const std::string& path) {
    Loaded out;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        out.error = Mix_GetError();
        return out;
    }
    impl_->chunks.push_back(chunk);
    out.id = int(impl_->chunks.size());
    out.lengthMs = double(chunk->alen / Uint32(impl_->bytesPerFrame)) * 1000.0 / impl_->rate;
    out.bytes = chunk->alen;
    return out;
}

void SdlAudioBackend::unload(int id) {
    if (id < 1 || size_t(id) > impl_->chunks.size()) return;
    Mix_Chunk*& chunk = impl_->chunks[size_t(id - 1)];
    if (chunk) Mix_FreeChunk(chunk);  // halts the channels that play it
    chunk = nullptr;
}

bool SdlAudioBackend::play(int channel, int id, int loops, double cutoffMs, uint64_t token) {
    if (!validChannel(channel) || id < 1 || size_t(id) > impl_->chunks.size()) return false;
    Mix_Chunk* chunk = impl_->chunks[size_t(id - 1)];
    if (!chunk) return false;
    impl_->tokens[size_t(channel - 1)].store(token);
    int ticks = cutoffMs > 0 ? int(std::lround(cutoffMs)) : -1;
    return Mix_PlayChannelTimed(channel - 1, chunk, loops, ticks) == channel - 1;
}

void SdlAudioBackend::stop(int channel) {
    if (validChannel(channel)) Mix_HaltChannel(channel - 1);
}

void SdlAudioBackend::pause(int channel) {
    if (validChannel(channel)) Mix_Pause(channel - 1);
}

void SdlAudioBackend::resume(int channel) {
    if (validChannel(channel)) Mix_Resume(channel - 1);
}

void SdlAudioBackend::setGain(int channel, float gain01) {
    if (validChannel(channel))
        Mix_Volume(channel - 1, int(std::lround(std::clamp(gain01, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

std::vector<AudioBackend::Ended> SdlAudioBackend::takeEnded() {
    std::vector<Ended> out;
    std::lock_guard<std::mutex> lock(impl_->endedMutex);
    out.swap(impl_->ended);
    return out;
}

}  // namespace eng
