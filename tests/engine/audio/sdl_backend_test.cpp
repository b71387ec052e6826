#include "engine/audio/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/sound_length.h"
#include "tests/engine/audio/audio_rig.h"

namespace eng::test {
namespace {

// SDL's "dummy" driver consumes sound at the real rate without a sound card.
std::unique_ptr<SdlAudioBackend> openDummy(double streamFromMs = SdlAudioBackend::kStreamFromMs) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto backend = SdlAudioBackend::open(&why, streamFromMs);
    if (!backend) ADD_FAILURE() << "no SDL_mixer device on the dummy driver: " << why;
    return backend;
}

// The audio module over a real backend, on a real-time clock, reading the fixtures.
struct RealtimeAudio {
    explicit RealtimeAudio(std::unique_ptr<SdlAudioBackend> backend) : audio(std::move(backend), config()) {}
    Clock clock{Clock::Mode::RealTime};
    Audio audio;

  private:
    Audio::Config config() {
        Audio::Config c;
        c.clock = &clock;
        c.resolver = [](const std::string& n) { return fixture(n); };
        return c;
    }
};

TEST(SdlAudioBackend, DecodedLengthsMatchTheSilentBackend) {
    auto backend = openDummy();
    if (!backend) return;
    for (const char* f : {"tone_1000ms.mp3", "tone_400ms.mp3", "tone_750ms.ogg"}) {
        AudioBackend::Loaded l = backend->load(fixture(f));
        ASSERT_NE(l.id, 0) << f << ": " << l.error;
        EXPECT_NEAR(l.lengthMs, *soundLengthMsOfFile(fixture(f)), 0.05) << f;
    }
}

TEST(SdlAudioBackend, PlaysAnMP3ToItsEndAndCompletesOnTheGameThread) {
    auto backend = openDummy();
    if (!backend) return;
    RealtimeAudio rig(std::move(backend));
    Audio& audio = rig.audio;
    Clock& clock = rig.clock;
    SoundId tone = audio.load("tone_400ms.mp3");

    std::thread::id gameThread = std::this_thread::get_id();
    std::thread::id calledOn;
    int calls = 0;
    bool completed = false;
    PlayOptions o;
    o.channel = 1;
    o.onComplete = [&](bool c) {
        ++calls;
        completed = c;
        calledOn = std::this_thread::get_id();
    };
    ASSERT_EQ(audio.play(tone, o), 1);

    using Steady = std::chrono::steady_clock;
    auto start = Steady::now();
    auto last = start;
    while (calls == 0 && Steady::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto now = Steady::now();
        clock.advance(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        audio.update();
    }
    double elapsedMs = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    ASSERT_EQ(calls, 1) << "no completion within 5 s";
    EXPECT_TRUE(completed);
    EXPECT_EQ(calledOn, gameThread);
    EXPECT_FALSE(audio.isPlaying(1));
    // It really played: the device took about the sound's length to get through it.
    EXPECT_GT(elapsedMs, 300.0);
}

TEST(SdlAudioBackend, StoppedPlaybackIsNotCompletedAndItsLateEndIsIgnored) {
    auto backend = openDummy();
    if (!backend) return;
    RealtimeAudio rig(std::move(backend));
    Audio& audio = rig.audio;
    SoundId tone = audio.load("tone_1000ms.mp3");
    std::vector<bool> first, second;
    PlayOptions o;
    o.channel = 2;
    o.onComplete = [&](bool c) { first.push_back(c); };
    audio.play(tone, o);
    audio.stop(2);  // the mixer reports this halt too, with the old playback's token
    o.onComplete = [&](bool c) { second.push_back(c); };
    ASSERT_EQ(audio.play(tone, o), 2);
    audio.update();
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(audio.isPlaying(2));
}

TEST(SdlAudioBackend, SoundsUnloadedBeforeDuringOrAfterTheirDecodeGoCleanly) {
    auto backend = openDummy(1e9);  // the long one decoded whole too
    if (!backend) return;
    // Long enough that the loader is still busy with the first when the rest are unloaded.
    const std::string wav = ::testing::TempDir() + "/sdl_backend_long.wav";
    writeWav(wav, 44100, 2, 44100 * 20);
    std::vector<int> ids;
    for (int i = 0; i < 12; ++i) {
        AudioBackend::Loaded l = backend->load(i % 2 ? wav : fixture("tone_400ms.mp3"));
        ASSERT_NE(l.id, 0) << l.error;
        EXPECT_NEAR(l.lengthMs, i % 2 ? 20000.0 : *soundLengthMsOfFile(fixture("tone_400ms.mp3")), 0.05);
        ids.push_back(l.id);
    }
    backend->unload(ids[1]);  // queued or being decoded
    backend->unload(ids[3]);
    // Played before the loader reached it: decoded there and then.
    EXPECT_TRUE(backend->play(1, ids[10], 0, 0, 1));
    EXPECT_TRUE(backend->play(2, ids[5], 0, 0, 2));
    EXPECT_FALSE(backend->play(3, ids[3], 0, 0, 3));
    backend->unload(ids[10]);
    // The rest (queued, decoding or decoded) go with the backend; the sanitizer build sees any leak.
}

// A game that goes back and forth between scenes loads and unloads the same sounds for as long as it runs:
// the ids of unloaded sounds are taken again, and a taken id is the new sound, not the old one.
TEST(SdlAudioBackend, UnloadedIdsAreTakenAgainByTheSoundsLoadedAfter) {
    auto backend = openDummy();
    if (!backend) return;
    const double shortMs = *soundLengthMsOfFile(fixture("tone_400ms.mp3"));
    const double longMs = *soundLengthMsOfFile(fixture("tone_1000ms.mp3"));
    int highest = 0;
    for (int trip = 0; trip < 50; ++trip) {
        const bool even = trip % 2 == 0;
        AudioBackend::Loaded a = backend->load(fixture(even ? "tone_400ms.mp3" : "tone_1000ms.mp3"));
        AudioBackend::Loaded b = backend->load(fixture("tone_750ms.ogg"));
        ASSERT_NE(a.id, 0) << a.error;
        ASSERT_NE(b.id, 0) << b.error;
        EXPECT_NEAR(a.lengthMs, even ? shortMs : longMs, 0.05);
        highest = std::max({highest, a.id, b.id});
        if (trip % 10 == 3) {
            // Played, so decoded, and what plays is this trip's sound.
            EXPECT_TRUE(backend->play(1, a.id, 0, 0, uint64_t(trip)));
            backend->stop(1);
        }
        backend->unload(a.id);
        backend->unload(b.id);
        backend->unload(b.id);  // twice: the id must not be handed out twice
    }
    EXPECT_LE(highest, 3);
    AudioBackend::Loaded c = backend->load(fixture("tone_400ms.mp3"));
    AudioBackend::Loaded d = backend->load(fixture("tone_400ms.mp3"));
    EXPECT_NE(c.id, d.id);
}

// A released sound is decoded again by prepare, or by a play that comes first; one let go while its
// decode is queued or under way stays let go.
TEST(SdlAudioBackend, AReleasedSoundIsDecodedAgainWhenPreparedOrPlayed) {
    auto backend = openDummy(1e9);
    if (!backend) return;
    auto readyWithin5s = [&](int id) {
        for (int i = 0; i < 1000 && !backend->ready(id); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return backend->ready(id);
    };
    const int tone = backend->load(fixture("tone_400ms.mp3")).id;
    ASSERT_TRUE(readyWithin5s(tone));
    backend->release(tone);
    EXPECT_FALSE(backend->ready(tone));
    backend->prepare(tone);
    EXPECT_TRUE(readyWithin5s(tone));
    backend->release(tone);
    EXPECT_TRUE(backend->play(1, tone, 0, 0, 1));
    EXPECT_TRUE(backend->ready(tone));
    backend->stop(1);

    const std::string wav = ::testing::TempDir() + "/sdl_backend_release.wav";
    writeWav(wav, 44100, 2, 44100 * 20);
    const int first = backend->load(wav).id, second = backend->load(wav).id;
    backend->release(first);  // being decoded, or about to be
    backend->release(second);  // queued behind it
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(backend->ready(first));
    EXPECT_FALSE(backend->ready(second));
    backend->prepare(second);
    EXPECT_TRUE(readyWithin5s(second));
    EXPECT_FALSE(backend->ready(first));
    EXPECT_TRUE(backend->play(2, first, 0, 0, 2));
}

// What the device was sent, as mono samples (the left of each pair), from SDL_mixer's final mix.
struct MixCapture {
    std::mutex mutex;
    std::vector<int16_t> samples;
    static void take(void* self, Uint8* stream, int len) {
        auto* c = static_cast<MixCapture*>(self);
        std::lock_guard<std::mutex> lock(c->mutex);
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        for (int i = 0; i + 1 < len / 2; i += 2) c->samples.push_back(s[i]);
    }
    // The longest run of near-silence between the first and the last sound, in ms at 44.1 kHz.
    double longestGapMs() {
        std::lock_guard<std::mutex> lock(mutex);
        size_t first = 0, last = samples.size();
        auto loud = [&](size_t i) { return std::abs(int(samples[i])) > 300; };
        while (first < last && !loud(first)) ++first;
        while (last > first && !loud(last - 1)) --last;
        size_t run = 0, longest = 0;
        for (size_t i = first; i < last; ++i) {
            run = loud(i) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return double(longest) * 1000.0 / 44100.0;
    }
    size_t loudSamples() {
        std::lock_guard<std::mutex> lock(mutex);
        return size_t(std::count_if(samples.begin(), samples.end(), [](int16_t v) { return std::abs(int(v)) > 300; }));
    }
};

// Runs the audio on the real clock for ms.
void playFor(Audio& audio, Clock& clock, double ms) {
    using Steady = std::chrono::steady_clock;
    auto start = Steady::now(), last = start;
    while (std::chrono::duration<double, std::milli>(Steady::now() - start).count() < ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto now = Steady::now();
        clock.advance(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        audio.update();
    }
}

// Music streams from its file; looping, it goes round without a gap, as a sound decoded whole does; it takes
// its channel's volume, and stopping it or playing out ends its playback like any sound's.
TEST(SdlAudioBackend, StreamedMusicLoopsWithoutAGapFollowsItsVolumeAndEnds) {
    struct Case {
        const char* what;
        double streamFromMs;
    };
    for (const Case& c : {Case{"decoded whole", 1e9}, Case{"streamed", 300}}) {
        SCOPED_TRACE(c.what);
        auto backend = openDummy(c.streamFromMs);
        if (!backend) return;
        RealtimeAudio rig(std::move(backend));
        Audio& audio = rig.audio;
        Clock& clock = rig.clock;
        SoundId tone = audio.load("tone_400ms.mp3");
        MixCapture capture;
        Mix_SetPostMix(&MixCapture::take, &capture);

        // Round and round: three loop points within 1.4 s, and not one gap of silence.
        std::vector<bool> ends;
        PlayOptions o;
        o.channel = 2;
        o.loops = -1;
        o.onComplete = [&](bool done) { ends.push_back(done); };
        ASSERT_EQ(audio.play(tone, o), 2);
        playFor(audio, clock, 1400);
        EXPECT_TRUE(audio.isPlaying(2));
        EXPECT_GT(capture.loudSamples(), size_t(44100));  // more than a second of tone
        EXPECT_LT(capture.longestGapMs(), 5.0);

        // The channel's volume reaches it while it plays.
        audio.setVolume(0, 2);
        playFor(audio, clock, 150);  // what the device had buffered plays out
        {
            std::lock_guard<std::mutex> lock(capture.mutex);
            capture.samples.clear();
        }
        playFor(audio, clock, 200);
        EXPECT_EQ(capture.loudSamples(), 0u) << "heard at volume 0";
        audio.stop(2);
        audio.update();
        EXPECT_EQ(ends, std::vector<bool>{false});

        // Played once, it ends by itself and says so; then it can start again on another channel.
        audio.setVolume(1, 3);
        o.channel = 3;
        o.loops = 0;
        ends.clear();
        ASSERT_EQ(audio.play(tone, o), 3);
        playFor(audio, clock, 900);
        EXPECT_EQ(ends, std::vector<bool>{true});
        EXPECT_FALSE(audio.isActive(3));
        Mix_SetPostMix(nullptr, nullptr);
    }
}

}  // namespace
}  // namespace eng::test
