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
#include <utility>

#include "engine/audio/sound_length.h"
#include "engine/core/frame_phases.h"
#include "engine/core/log.h"

namespace eng {

// Sounds are decoded on a loader thread: a scene loads all of its sounds while it is built, and decoding
// them there would stall that frame for tens of milliseconds. A sound asked to play before its turn is
// decoded at once on the game's thread (or waited for while the loader has it).
// Music (anything of streamFromMs or longer) is not decoded whole: it streams from its file through SDL_mixer's
// one music stream, which the channel playing it holds; the loader only opens the file.
struct SdlAudioBackend::Impl {
    double streamFromMs = kStreamFromMs;
    // Released: let go by release(), decoded again by prepare() or when played.
    enum class State { Queued, Decoding, Ready, Failed, Freed, Released };
    // A slot's sound, decoded or opened.
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        explicit operator bool() const { return chunk || music; }
        void free() {
            if (chunk) Mix_FreeChunk(chunk);  // halts the channels that play it
            if (music) Mix_FreeMusic(music);  // halts the stream if it plays it
        }
    };
    struct Slot {
        State state = State::Queued;
        bool freeWhenDone = false;  // unloaded while the loader decodes it
        bool releaseWhenDone = false;  // released while the loader decodes it
        std::string path;
        bool streamed = false;
        Sound sound;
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
    std::vector<int> freeIds;  // unloaded slots, taken again by the next loads so a long run does not grow
    bool stopping = false;
    std::thread loader;

    // The channel holding the music stream (0: none), what it plays, and where a cut-off ends it.
    int musicChannel = 0;
    Mix_Music* musicPlaying = nullptr;
    std::atomic<uint64_t> musicToken{0};
    uint32_t musicEndTicks = 0;  // 0: no cut-off

    void loaderLoop();
    // The sound of a slot, decoded by now; empty when it cannot be (unreadable or unloaded).
    Sound ready(int id);
    void decode(std::unique_lock<std::mutex>& lock, int id);
    void finishDecode(std::unique_lock<std::mutex>& lock, int id, Sound sound);
    void haltMusic();
    // Marks a slot unloaded and lets a later load take its id; never while its decode is under way.
    void freeSlot(int id);
    // The slot of an id the game holds; null for one it never had.
    Slot* slotOf(int id) { return id >= 1 && size_t(id) <= slots.size() ? &slots[size_t(id - 1)] : nullptr; }
    // Frees a sound taken out of its slot, on the game's thread with the lock let go (freeing waits for
    // the mixer's thread); the music stream stops first if it plays it.
    void letGo(std::unique_lock<std::mutex>& lock, Sound sound);
};

void SdlAudioBackend::Impl::letGo(std::unique_lock<std::mutex>& lock, Sound sound) {
    lock.unlock();
    if (sound.music && sound.music == musicPlaying) haltMusic();
    sound.free();
}

void SdlAudioBackend::Impl::freeSlot(int id) {
    Slot& s = slots[size_t(id - 1)];
    if (s.state == State::Freed && s.path.empty()) return;  // already free
    s = Slot{};
    s.state = State::Freed;
    freeIds.push_back(id);
}

void SdlAudioBackend::Impl::finishDecode(std::unique_lock<std::mutex>& lock, int id, Sound sound) {
    Slot& s = slots[size_t(id - 1)];
    if (s.freeWhenDone || s.releaseWhenDone) {
        if (s.freeWhenDone) freeSlot(id);
        else s.state = State::Released;
        s.releaseWhenDone = false;
        lock.unlock();
        sound.free();  // just decoded: nothing plays it
        lock.lock();
    } else if (sound) {
        s.sound = sound;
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
    const bool streamed = slots[size_t(id - 1)].streamed;
    lock.unlock();
    Sound sound;
    if (streamed) sound.music = Mix_LoadMUS(path.c_str());
    else sound.chunk = Mix_LoadWAV(path.c_str());
    lock.lock();
    finishDecode(lock, id, sound);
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

SdlAudioBackend::Impl::Sound SdlAudioBackend::Impl::ready(int id) {
    std::unique_lock<std::mutex> lock(mutex);
    Slot* slot = slotOf(id);
    if (!slot) return {};
    Slot& s = *slot;
    PhaseTimer timer(FramePhase::Audio);  // a sound played before the loader came to it
    s.releaseWhenDone = false;  // wanted now
    if (s.state == State::Queued || s.state == State::Released) decode(lock, id);
    changed.wait(lock, [&] { return slots[size_t(id - 1)].state != State::Decoding; });
    const Slot& now = slots[size_t(id - 1)];
    if (now.state != State::Ready) return {};
    return now.sound;
}

void SdlAudioBackend::Impl::haltMusic() {
    if (!musicChannel) return;
    Mix_HaltMusic();  // reports the end through onMusicFinished
    std::lock_guard<std::mutex> lock(endedMutex);
    musicChannel = 0;
    musicPlaying = nullptr;
    musicEndTicks = 0;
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

// The music stream ended (played out, or halted); on the audio thread or inside Mix_HaltMusic.
void onMusicFinished() {
    SdlAudioBackend::Impl* impl = gOpen.load();
    if (!impl) return;
    std::lock_guard<std::mutex> lock(impl->endedMutex);
    // The channel is read under the lock too: the game's thread sets it before the stream starts.
    if (impl->musicChannel) impl->ended.push_back({impl->musicChannel, impl->musicToken.load()});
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

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* why, double streamFromMs) {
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
    impl->streamFromMs = streamFromMs;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    impl->rate = freq > 0 ? freq : 44100;
    impl->bytesPerFrame = std::max(1, int(SDL_AUDIO_BITSIZE(format) / 8) * std::max(1, channels));
    gOpen.store(impl.get());
    Mix_ChannelFinished(onChannelFinished);
    Mix_HookMusicFinished(onMusicFinished);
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
    Mix_HookMusicFinished(nullptr);
    gOpen.store(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Impl::Slot& s : impl_->slots) s.sound.free();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioBackend::Loaded SdlAudioBackend::load(const std::string& path) {
    Loaded out;
    std::optional<double> ms = kThreads ? soundLengthMsOfFile(path) : std::nullopt;
    std::unique_lock<std::mutex> lock(impl_->mutex);
    int id = 0;
    if (impl_->freeIds.empty()) {
        impl_->slots.push_back({});
        id = int(impl_->slots.size());
    } else {
        id = impl_->freeIds.back();
        impl_->freeIds.pop_back();
    }
    Impl::Slot& s = impl_->slots[size_t(id - 1)];
    s = Impl::Slot{};
    s.path = path;
    s.streamed = ms && *ms >= impl_->streamFromMs;
    if (!ms) {
        // A format whose length the headers do not tell (or no loader thread): decoded now. Marked so that
        // the loader, should a stale queue entry of a reused id reach it, leaves it alone.
        s.state = Impl::State::Decoding;
        lock.unlock();
        Mix_Chunk* chunk = nullptr;
        {
            PhaseTimer timer(FramePhase::Audio);
            chunk = Mix_LoadWAV(path.c_str());
        }
        lock.lock();
        Impl::Slot& now = impl_->slots[size_t(id - 1)];
        if (!chunk) {
            out.error = Mix_GetError();
            impl_->freeSlot(id);
            return out;
        }
        now.sound.chunk = chunk;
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
    Impl::Slot* s = impl_->slotOf(id);
    if (!s) return;
    switch (s->state) {
        case Impl::State::Decoding: s->freeWhenDone = true; break;
        case Impl::State::Ready: {
            Impl::Sound sound = std::exchange(s->sound, {});
            impl_->freeSlot(id);
            impl_->letGo(lock, sound);
            break;
        }
        case Impl::State::Queued:  // the loader skips it
        case Impl::State::Failed:
        case Impl::State::Released:
        case Impl::State::Freed: impl_->freeSlot(id); break;
    }
}

void SdlAudioBackend::release(int id) {
    if (!kThreads) return;  // without a loader thread it would be decoded again on the game's thread
    std::unique_lock<std::mutex> lock(impl_->mutex);
    Impl::Slot* s = impl_->slotOf(id);
    if (!s) return;
    switch (s->state) {
        case Impl::State::Queued: s->state = Impl::State::Released; break;
        case Impl::State::Decoding: s->releaseWhenDone = true; break;
        case Impl::State::Ready: {
            Impl::Sound sound = std::exchange(s->sound, {});
            s->state = Impl::State::Released;
            impl_->letGo(lock, sound);
            break;
        }
        default: break;
    }
}

void SdlAudioBackend::prepare(int id) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Impl::Slot* s = impl_->slotOf(id);
    if (!s) return;
    s->releaseWhenDone = false;
    if (s->state != Impl::State::Released) return;
    s->state = Impl::State::Queued;
    impl_->queue.push_back(id);
    impl_->changed.notify_all();
}

bool SdlAudioBackend::ready(int id) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Impl::Slot* s = impl_->slotOf(id);
    if (!s) return true;
    const Impl::State st = s->state;
    return st != Impl::State::Queued && st != Impl::State::Decoding && st != Impl::State::Released;
}

bool SdlAudioBackend::play(int channel, int id, int loops, double cutoffMs, uint64_t token) {
    if (!validChannel(channel)) return false;
    Impl::Sound sound = impl_->ready(id);
    if (!sound) return false;
    if (impl_->musicChannel == channel) impl_->haltMusic();
    if (sound.music) {
        // One stream: music started on another channel ends the one playing.
        impl_->haltMusic();
        Mix_HaltChannel(channel - 1);
        {
            std::lock_guard<std::mutex> lock(impl_->endedMutex);
            impl_->musicChannel = channel;
            impl_->musicToken.store(token);
        }
        impl_->musicPlaying = sound.music;
        impl_->musicEndTicks = cutoffMs > 0 ? SDL_GetTicks() + uint32_t(std::lround(cutoffMs)) : 0;
        Mix_VolumeMusic(Mix_Volume(channel - 1, -1));
        // SDL_mixer counts plays, not repeats.
        if (Mix_PlayMusic(sound.music, loops < 0 ? -1 : loops + 1) == 0) return true;
        std::lock_guard<std::mutex> lock(impl_->endedMutex);
        impl_->musicChannel = 0;
        impl_->musicPlaying = nullptr;
        return false;
    }
    impl_->tokens[size_t(channel - 1)].store(token);
    int ticks = cutoffMs > 0 ? int(std::lround(cutoffMs)) : -1;
    return Mix_PlayChannelTimed(channel - 1, sound.chunk, loops, ticks) == channel - 1;
}

void SdlAudioBackend::stop(int channel) {
    if (!validChannel(channel)) return;
    if (impl_->musicChannel == channel) impl_->haltMusic();
    Mix_HaltChannel(channel - 1);
}

void SdlAudioBackend::pause(int channel) {
    if (!validChannel(channel)) return;
    if (impl_->musicChannel == channel) Mix_PauseMusic();
    Mix_Pause(channel - 1);
}

void SdlAudioBackend::resume(int channel) {
    if (!validChannel(channel)) return;
    if (impl_->musicChannel == channel) Mix_ResumeMusic();
    Mix_Resume(channel - 1);
}

void SdlAudioBackend::setGain(int channel, float gain01) {
    if (!validChannel(channel)) return;
    const int v = int(std::lround(std::clamp(gain01, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(channel - 1, v);  // kept for music the channel starts later
    if (impl_->musicChannel == channel) Mix_VolumeMusic(v);
}

std::vector<AudioBackend::Ended> SdlAudioBackend::takeEnded() {
    // A cut-off of the music is kept here, once a frame.
    if (impl_->musicChannel && impl_->musicEndTicks && SDL_TICKS_PASSED(SDL_GetTicks(), impl_->musicEndTicks))
        impl_->haltMusic();
    std::vector<Ended> out;
    std::lock_guard<std::mutex> lock(impl_->endedMutex);
    out.swap(impl_->ended);
    return out;
}

}  // namespace eng
