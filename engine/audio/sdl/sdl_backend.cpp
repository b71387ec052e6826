#include "engine/audio/sdl/sdl_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/audio/sound_length.h"
#include "engine/core/frame_phases.h"
#include "engine/core/log.h"

namespace eng {

// Sounds are decoded on a loader thread: a scene loads all of its sounds while it is built, and decoding
// them there would stall that frame for tens of milliseconds. A sound asked to play before its turn is
// decoded at once on the game's thread (or waited for while the loader has it).
struct SdlAudioBackend::Impl {
    enum class State { Queued, Decoding, Ready, Failed, Freed };
    struct Slot {
        State state = State::Queued;
        bool freeWhenDone = false;  // unloaded while the loader decodes it
        std::string path;
        Mix_Chunk* chunk = nullptr;
    };

    int rate = 44100;
    int bytesPerFrame = 4;
    std::array<std::atomic<uint64_t>, kChannels> tokens{};
    std::mutex endedMutex;
    std::vector<Ended> ended;

    std::mutex mutex;  // guards slots, queue and stopping
    std::condition_variable changed;
    std::vector<Slot> slots;  // by id - 1
    std::deque<int> queue;    // ids waiting for the loader, in load order
    bool stopping = false;
    std::thread loader;

    void loaderLoop();
    // The chunk of a sound, decoded by now; null when it cannot be (unreadable or unloaded).
    Mix_Chunk* ready(int id);
    void decode(std::unique_lock<std::mutex>& lock, int id);
    void finishDecode(std::unique_lock<std::mutex>& lock, int id, Mix_Chunk* chunk);
};

void SdlAudioBackend::Impl::finishDecode(std::unique_lock<std::mutex>& lock, int id, Mix_Chunk* chunk) {
    Slot& s = slots[size_t(id - 1)];
    if (s.freeWhenDone) {
        s.state = State::Freed;
        lock.unlock();
        if (chunk) Mix_FreeChunk(chunk);
        lock.lock();
    } else if (chunk) {
        s.chunk = chunk;
        s.state = State::Ready;
    } else {
        s.state = State::Failed;
        log::line("Sound file unreadable: " + s.path + " (" + Mix_GetError() + "); plays silently");
    }
    changed.notify_all();
}

// Decodes a queued slot with the lock let go, so the other thread can queue, play or wait meanwhile.
void SdlAudioBackend::Impl::decode(std::unique_lock<std::mutex>& lock, int id) {
    slots[size_t(id - 1)].state = State::Decoding;
    std::string path = slots[size_t(id - 1)].path;
    lock.unlock();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    lock.lock();
    finishDecode(lock, id, chunk);
}

void SdlAudioBackend::Impl::loaderLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        int id = queue.front();
        queue.pop_front();
        Slot& s = slots[size_t(id - 1)];
        if (s.state != State::Queued) continue;  // taken by the game's thread, or unloaded
        decode(lock, id);
    }
}

Mix_Chunk* SdlAudioBackend::Impl::ready(int id) {
    std::unique_lock<std::mutex> lock(mutex);
    if (id < 1 || size_t(id) > slots.size()) return nullptr;
    Slot& s = slots[size_t(id - 1)];
    PhaseTimer timer(FramePhase::Audio);  // a sound played before the loader came to it
    if (s.state == State::Queued) decode(lock, id);
    changed.wait(lock, [&] { return slots[size_t(id - 1)].state != State::Decoding; });
    return slots[size_t(id - 1)].state == State::Ready ? slots[size_t(id - 1)].chunk : nullptr;
}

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

// A browser build without threads decodes each sound as it is loaded.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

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

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    if (kThreads) impl_->loader = std::thread([i = impl_.get()] { i->loaderLoop(); });
}

SdlAudioBackend::~SdlAudioBackend() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    if (impl_->loader.joinable()) impl_->loader.join();  // a decode under way finishes first
    Mix_ChannelFinished(nullptr);
    gOpen.store(nullptr);
    Mix_HaltChannel(-1);
    for (Impl::Slot& s : impl_->slots)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioBackend::Loaded SdlAudioBackend::load(const std::string& path) {
    Loaded out;
    std::optional<double> ms = kThreads ? soundLengthMsOfFile(path) : std::nullopt;
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->slots.push_back({});
    const int id = int(impl_->slots.size());
    Impl::Slot& s = impl_->slots.back();
    s.path = path;
    if (!ms) {
        // A format whose length the headers do not tell (or no loader thread): decoded now.
        lock.unlock();
        Mix_Chunk* chunk = nullptr;
        {
            PhaseTimer timer(FramePhase::Audio);
            chunk = Mix_LoadWAV(path.c_str());
        }
        lock.lock();
        Impl::Slot& now = impl_->slots[size_t(id - 1)];
        if (!chunk) {
            now.state = Impl::State::Freed;
            out.error = Mix_GetError();
            return out;
        }
        now.chunk = chunk;
        now.state = Impl::State::Ready;
        out.id = id;
        out.lengthMs = double(chunk->alen / Uint32(impl_->bytesPerFrame)) * 1000.0 / impl_->rate;
        out.bytes = chunk->alen;
        return out;
    }
    impl_->queue.push_back(id);
    impl_->changed.notify_all();
    out.id = id;
    out.lengthMs = *ms;
    // What the decoded sound will take at the device's rate and format.
    out.bytes = size_t(*ms / 1000.0 * impl_->rate) * size_t(impl_->bytesPerFrame);
    return out;
}

void SdlAudioBackend::unload(int id) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    if (id < 1 || size_t(id) > impl_->slots.size()) return;
    Impl::Slot& s = impl_->slots[size_t(id - 1)];
    switch (s.state) {
        case Impl::State::Queued: s.state = Impl::State::Freed; break;
        case Impl::State::Decoding: s.freeWhenDone = true; break;
        case Impl::State::Ready: {
            Mix_Chunk* chunk = s.chunk;
            s.chunk = nullptr;
            s.state = Impl::State::Freed;
            lock.unlock();
            Mix_FreeChunk(chunk);  // halts the channels that play it
            break;
        }
        case Impl::State::Failed:
        case Impl::State::Freed: s.state = Impl::State::Freed; break;
    }
}

bool SdlAudioBackend::play(int channel, int id, int loops, double cutoffMs, uint64_t token) {
    if (!validChannel(channel)) return false;
    Mix_Chunk* chunk = impl_->ready(id);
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
