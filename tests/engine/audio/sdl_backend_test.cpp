#include "engine/audio/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/sound_length.h"
#include "tests/engine/audio/audio_rig.h"

namespace eng::test {
namespace {

// SDL's "dummy" driver consumes sound at the real rate without a sound card.
std::unique_ptr<SdlAudioBackend> openDummy() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto backend = SdlAudioBackend::open(&why);
    if (!backend) ADD_FAILURE() << "no SDL_mixer device on the dummy driver: " << why;
    return backend;
}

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
    Clock clock(Clock::Mode::RealTime);
    Audio::Config config;
    config.clock = &clock;
    config.resolver = [](const std::string& n) { return fixture(n); };
    Audio audio(std::move(backend), config);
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
    Clock clock(Clock::Mode::RealTime);
    Audio::Config config;
    config.clock = &clock;
    config.resolver = [](const std::string& n) { return fixture(n); };
    Audio audio(std::move(backend), config);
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
    auto backend = openDummy();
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

}  // namespace
}  // namespace eng::test
