/*
 * Drives the audio layer by a hand-moved clock over a silent backend, so that lengths, fades and
 * callbacks can be checked to the millisecond without a sound device. The tests on AudioRig load a
 * sound, fill PlayOptions, play on a numbered channel and advance time with runTo or frame. They
 * then compare three views of the result: what Audio answers, what the backend's channel was told,
 * and which trace events were written. The two tests that watch decoding and freeing build Audio
 * themselves around a counting backend and step the clock and update() by hand where time matters.
 */
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <stdexcept>

#include "tests/engine/audio/audio_rig.h"

namespace eng::test {
namespace {

// What a completion callback reported. The count tells a missing call from a repeated one, and
// atMs stays at -1 until the first call, which no clock time here can equal.
struct Completion {
    int calls = 0;
    bool completed = false;
    double atMs = -1;
};

// The callback keeps references to both arguments, so the Completion has to live as long as the
// callback may still run. The time is read when the callback runs, so a report delivered a frame
// late carries that later frame's time.
std::function<void(bool)> recordInto(Completion& c, const Clock& clock) {
    return [&c, &clock](bool completed) {
        ++c.calls;
        c.completed = completed;
        c.atMs = clock.nowMs();
    };
}

// A duration shorter than the sound ends it early yet counts as completed: the 1000 ms tone with
// durationMs 500 reports true at 500.
TEST(AudioChannels, CutOffEndsAtItsDurationWithCallback) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    ASSERT_DOUBLE_EQ(rig.audio->lengthMs(tone), 1000.0);
    Completion done;
    PlayOptions o;
    o.channel = 3;
    o.durationMs = 500;
    o.onComplete = recordInto(done, rig.clock);
    ASSERT_EQ(rig.audio->play(tone, o), 3);

    rig.runTo(480);
    EXPECT_TRUE(rig.audio->isPlaying(3));
    EXPECT_EQ(done.calls, 0);
    rig.runTo(500);
    EXPECT_FALSE(rig.audio->isPlaying(3));
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.completed);
    EXPECT_DOUBLE_EQ(done.atMs, 500.0);
    // Runs past the tone's natural end at 1000 ms, where a second completion would show up if the
    // cut-off had left the old end time in force.
    rig.runTo(1200);
    EXPECT_EQ(done.calls, 1);

    auto play = rig.named("sound.play");
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0]["channel"], 3);
    EXPECT_EQ(play[0]["sound"], "tone_1000ms.mp3");
    EXPECT_EQ(play[0]["loops"], 0);
    EXPECT_EQ(play[0]["duration"], 500.0);
    auto end = rig.named("sound.end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["t"], 500.0);
    EXPECT_EQ(end[0]["channel"], 3);
}

// A busy channel refuses a new sound by returning 0. The refused sound's callback is dropped, not
// queued, and the trace gets no sound.play for it.
TEST(AudioChannels, SecondPlayOnBusyChannelStartsNothing) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    SoundId other = rig.audio->load("tone_750ms.ogg");
    Completion first, second;
    PlayOptions o;
    o.channel = 1;
    o.onComplete = recordInto(first, rig.clock);
    ASSERT_EQ(rig.audio->play(tone, o), 1);
    rig.runTo(300);

    o.onComplete = recordInto(second, rig.clock);
    EXPECT_EQ(rig.audio->play(other, o), 0);
    // Paused still holds the channel.
    rig.audio->pause(1);
    EXPECT_EQ(rig.audio->play(other, o), 0);
    rig.audio->resume(1);

    // Pause and resume both happened at 300 ms with no clock step between them, so the pause adds
    // nothing and the end stays at 1000.
    rig.runTo(1100);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.completed);
    EXPECT_DOUBLE_EQ(first.atMs, 1000.0);  // the first sound kept its own length
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(rig.named("sound.play").size(), 1u);
    // Once free, the channel takes the next sound.
    EXPECT_EQ(rig.audio->play(other, o), 1);
}

TEST(AudioChannels, FadeToZeroReachesZeroOnTimeAndSoundGoesOn) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    PlayOptions o;
    o.channel = 1;
    // With -1 the sound repeats without an end, so the 1000 ms tone outlasts the 1200 ms fade and
    // is still there at 5000.
    o.loops = -1;
    ASSERT_EQ(rig.audio->play(tone, o), 1);
    rig.audio->fade(1, 1200, 0.0f);

    rig.runTo(600);
    // The fade is linear from the volume at its start: half of 1200 ms takes 1.0 to 0.5. The
    // backend's gain has to follow the same curve.
    EXPECT_NEAR(rig.audio->getVolume(1), 0.5f, 1e-4);
    EXPECT_NEAR(rig.silent->channel(1).gain, 0.5f, 1e-4);
    // A sixtieth of a second before the end the volume must still be above zero, which catches a
    // fade that arrives early. At 1200 the comparison is exact, so no rounding remainder may be
    // left.
    rig.runTo(1200 - 1000.0 / 60);
    EXPECT_GT(rig.audio->getVolume(1), 0.0f);
    rig.runTo(1200);
    EXPECT_EQ(rig.audio->getVolume(1), 0.0f);
    EXPECT_EQ(rig.silent->channel(1).gain, 0.0f);
    rig.runTo(5000);
    EXPECT_TRUE(rig.audio->isPlaying(1));
    EXPECT_NE(rig.silent->channel(1).id, 0);
    EXPECT_TRUE(rig.named("sound.end").empty());

    auto vol = rig.named("channel.volume");
    // The whole fade is one trace event holding its target and length, not one event for each
    // step.
    ASSERT_EQ(vol.size(), 1u);
    EXPECT_EQ(vol[0]["channel"], 1);
    EXPECT_EQ(vol[0]["volume"], 0.0);
    EXPECT_EQ(vol[0]["fade"], 1200.0);
}

TEST(AudioChannels, LoopsRepeatTheRealLength) {
    AudioRig rig;
    SoundId ogg = rig.audio->load("tone_750ms.ogg");
    Completion done;
    PlayOptions o;
    o.channel = 9;
    // loops counts the repeats after the first pass: 2 means three passes, 3 x 750 = 2250 ms, with
    // one completion at the very end.
    o.loops = 2;
    o.onComplete = recordInto(done, rig.clock);
    rig.audio->play(ogg, o);
    rig.runTo(3000);
    EXPECT_EQ(done.calls, 1);
    EXPECT_DOUBLE_EQ(done.atMs, 2250.0);
}

TEST(AudioChannels, StopReportsNotCompletedOnTheNextFrame) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    Completion a, b;
    PlayOptions o;
    o.channel = 10;
    o.onComplete = recordInto(a, rig.clock);
    rig.audio->play(tone, o);
    o.channel = 12;
    o.onComplete = recordInto(b, rig.clock);
    rig.audio->play(tone, o);
    rig.runTo(100);

    // Channel 0 stands for every channel here, so the sounds on 10 and 12 both stop. The channels
    // are free at once, while the callbacks wait for the next frame.
    rig.audio->stop(0);
    EXPECT_FALSE(rig.audio->isActive(10));
    EXPECT_FALSE(rig.audio->isActive(12));
    EXPECT_EQ(rig.silent->channel(10).id, 0);
    EXPECT_EQ(a.calls, 0);  // never from inside stop()
    rig.frame();
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.completed);
    EXPECT_EQ(b.calls, 1);
    EXPECT_FALSE(b.completed);
    rig.runTo(2000);
    EXPECT_EQ(a.calls, 1);
    // A stopped sound is traced as sound.stop, one for each channel, and must not also appear as
    // sound.end.
    EXPECT_EQ(rig.named("sound.stop").size(), 2u);
    EXPECT_TRUE(rig.named("sound.end").empty());
    // Stopping an idle channel does nothing.
    rig.audio->stop(10);
    EXPECT_EQ(rig.named("sound.stop").size(), 2u);
}

// The old sound's report is still waiting when the new one takes the channel. Each callback must
// stay with its own playback: the old gets false, the new gets true.
TEST(AudioChannels, ReplayRightAfterStopKeepsTheNewPlayback) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    Completion old, fresh;
    PlayOptions o;
    o.channel = 2;
    o.onComplete = recordInto(old, rig.clock);
    rig.audio->play(tone, o);
    rig.runTo(400);
    rig.audio->stop(2);
    o.onComplete = recordInto(fresh, rig.clock);
    ASSERT_EQ(rig.audio->play(tone, o), 2);
    // At 1000 the stopped sound would have ended by itself. The new one started at 400, so it must
    // play on until 400 + 1000 = 1400.
    rig.runTo(1000);
    EXPECT_EQ(old.calls, 1);
    EXPECT_FALSE(old.completed);
    EXPECT_TRUE(rig.audio->isPlaying(2));
    rig.runTo(1400);
    EXPECT_EQ(fresh.calls, 1);
    EXPECT_TRUE(fresh.completed);
    EXPECT_DOUBLE_EQ(fresh.atMs, 1400.0);
}

TEST(AudioChannels, FirstFreeChannelAndAutomaticChoice) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    PlayOptions o;
    // Leaves a gap at channel 3, so the first free channel differs from the one after the last
    // busy channel.
    for (int c : {1, 2, 4}) {
        o.channel = c;
        rig.audio->play(tone, o);
    }
    EXPECT_EQ(rig.audio->findFreeChannel(), 3);
    // The search starts at the given channel: 4 is busy, so the answer is 5, and the gap at 3 is
    // not considered.
    EXPECT_EQ(rig.audio->findFreeChannel(4), 5);
    // Asking for channel 0 lets play choose, and it takes the gap at 3.
    o.channel = 0;
    EXPECT_EQ(rig.audio->play(tone, o), 3);
    // The clock stands still in this test, so none of the earlier sounds has ended and this loop
    // fills the last free channels up to 32. After it both the search and the automatic choice
    // answer 0.
    for (int c = 5; c <= 32; ++c) {
        o.channel = c;
        rig.audio->play(tone, o);
    }
    EXPECT_EQ(rig.audio->findFreeChannel(), 0);
    o.channel = 0;
    EXPECT_EQ(rig.audio->play(tone, o), 0);
    // 33 lies past the last channel and is refused with 0, like a busy channel.
    o.channel = 33;
    EXPECT_EQ(rig.audio->play(tone, o), 0);
}

// The tone plays 200 ms, rests from 200 to 500, and then needs its remaining 800 ms, so it ends at
// 1300.
TEST(AudioChannels, PausedTimeDoesNotCountTowardsTheEnd) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    Completion done;
    PlayOptions o;
    o.channel = 5;
    o.onComplete = recordInto(done, rig.clock);
    rig.audio->play(tone, o);
    rig.runTo(200);
    rig.audio->pause(5);
    EXPECT_FALSE(rig.audio->isPlaying(5));
    EXPECT_TRUE(rig.audio->isPaused(5));
    EXPECT_TRUE(rig.silent->channel(5).paused);
    rig.runTo(500);
    rig.audio->resume(5);
    rig.runTo(2000);
    EXPECT_DOUBLE_EQ(done.atMs, 1300.0);
}

TEST(AudioChannels, SuspendSilencesTheDeviceAndLeavesTheGamesChannelsAsTheyWere) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    rig.audio->setVolume(0.5f, 2);
    rig.audio->play(tone, {.channel = 1});
    rig.audio->play(tone, {.channel = 2});
    rig.audio->play(tone, {.channel = 3});
    rig.audio->pause(3);  // the game's own pause
    rig.runTo(100);
    rig.audio->setSuspended(true);
    for (int c : {1, 2, 3}) {
        EXPECT_TRUE(rig.silent->channel(c).paused) << c;
        EXPECT_EQ(rig.silent->channel(c).gain, 0.0f) << c;
    }
    // The game still sees its channels playing; a resume by the game keeps the device quiet.
    EXPECT_TRUE(rig.audio->isPlaying(1));
    // During suspension the game's own pause state is recorded but not passed to the device.
    // Channel 3 therefore stays quiet now and plays once the suspension ends.
    rig.audio->resume(3);
    EXPECT_TRUE(rig.silent->channel(3).paused);
    rig.audio->play(tone, {.channel = 4});
    EXPECT_TRUE(rig.silent->channel(4).paused);
    EXPECT_EQ(rig.silent->channel(4).gain, 0.0f);
    // The opposite case: a pause made while suspended must survive the return, so channel 2 stays
    // paused although its gain is restored to 0.5.
    rig.audio->pause(2);
    rig.audio->setSuspended(false);
    EXPECT_FALSE(rig.silent->channel(1).paused);
    EXPECT_FLOAT_EQ(rig.silent->channel(1).gain, 1.0f);
    EXPECT_TRUE(rig.silent->channel(2).paused);  // paused by the game meanwhile
    EXPECT_FLOAT_EQ(rig.silent->channel(2).gain, 0.5f);
    EXPECT_FALSE(rig.silent->channel(3).paused);
    EXPECT_FALSE(rig.silent->channel(4).paused);
}

TEST(AudioChannels, GainCombinesChannelVolumeFadeInAndMaster) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    rig.audio->setVolume(0.8f, 6);
    rig.audio->setMasterVolume(0.5f);
    PlayOptions o;
    o.channel = 6;
    o.fadeInMs = 400;
    rig.audio->play(tone, o);
    EXPECT_EQ(rig.silent->channel(6).gain, 0.0f);
    rig.runTo(200);
    // Halfway through the 400 ms fade-in the factor is 0.5, so the gain is 0.8 x 0.5 x 0.5 = 0.2.
    // When the fade-in is over, 0.8 x 0.5 = 0.4 remains.
    EXPECT_NEAR(rig.silent->channel(6).gain, 0.8f * 0.5f * 0.5f, 1e-4);
    rig.runTo(400);
    EXPECT_NEAR(rig.silent->channel(6).gain, 0.4f, 1e-6);
    // Channel volume is the channel's, not the master's, and survives the sound.
    EXPECT_FLOAT_EQ(rig.audio->getVolume(6), 0.8f);
    // Reading channel 0 gives the master volume, whereas setting channel 0 further down changes
    // the channels' volumes.
    EXPECT_FLOAT_EQ(rig.audio->getVolume(0), 0.5f);
    // The tone ended at 1000, so the channel is idle here and must still hold its 0.8.
    rig.runTo(1100);
    EXPECT_FLOAT_EQ(rig.audio->getVolume(6), 0.8f);
    // A later setVolume cancels a running fade.
    rig.audio->fade(6, 1000, 0.0f);
    rig.runTo(1300);
    rig.audio->setVolume(1.0f, 6);
    // The fade begun at 1100 would have reached zero at 2100. Looking at 2500 shows that it
    // neither finished nor went on after setVolume.
    rig.runTo(2500);
    EXPECT_FLOAT_EQ(rig.audio->getVolume(6), 1.0f);
    // The trace shows the volume as set, not its float rounding.
    auto vol = rig.named("channel.volume");
    ASSERT_FALSE(vol.empty());
    EXPECT_EQ(vol[0]["volume"], 0.8);
    EXPECT_EQ(rig.named("master.volume")[0]["volume"], 0.5);
    // Out-of-range values are clamped; channel 0 sets every channel.
    rig.audio->setVolume(3.0f, 0);
    EXPECT_FLOAT_EQ(rig.audio->getVolume(17), 1.0f);
    rig.audio->setMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(rig.audio->masterVolume(), 0.0f);
}

// A missing file still yields a valid id, and its playback completes with true on the next frame,
// so game code that waits for a sound to finish is not left hanging.
TEST(AudioChannels, MissingFileIsOneConsoleLineAndASilentSoundThatCompletes) {
    AudioRig rig;
    SoundId missing = rig.audio->load("no/such/sound.mp3");
    ASSERT_TRUE(missing);
    EXPECT_EQ(rig.console.size(), 1u);
    EXPECT_NE(rig.console[0].find("no/such/sound.mp3"), std::string::npos);
    EXPECT_EQ(rig.audio->load("no/such/sound.mp3"), missing);  // loaded once
    EXPECT_EQ(rig.console.size(), 1u);

    Completion done;
    PlayOptions o;
    o.channel = 7;
    o.onComplete = recordInto(done, rig.clock);
    EXPECT_EQ(rig.audio->play(missing, o), 7);
    rig.frame();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.completed);
}

// Both sounds last 750 ms and start together, so their ends fall due in the same frame. The
// exception from channel 1 must not keep channel 2's completion from running.
TEST(AudioChannels, ThrowingCompletionReachesTheErrorSinkAndAudioGoesOn) {
    AudioRig rig;
    std::vector<std::string> reported;
    rig.errors.setListener([&](const std::string& m) { reported.push_back(m); });
    SoundId tone = rig.audio->load("tone_750ms.ogg");
    PlayOptions o;
    o.channel = 1;
    o.onComplete = [](bool) { throw std::runtime_error("boom"); };
    rig.audio->play(tone, o);
    Completion next;
    o.channel = 2;
    o.onComplete = recordInto(next, rig.clock);
    rig.audio->play(tone, o);
    rig.runTo(800);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("boom"), std::string::npos);
    EXPECT_EQ(next.calls, 1);
    EXPECT_EQ(rig.named("error").size(), 1u);
}

TEST(AudioChannels, ActiveChannelsListNamesAndVolumes) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    rig.audio->setVolume(0.25f, 11);
    PlayOptions o;
    o.channel = 11;
    rig.audio->play(tone, o);
    o.channel = 2;
    rig.audio->play(rig.audio->load("tone_750ms.ogg"), o);
    auto list = rig.audio->activeChannels();
    ASSERT_EQ(list.size(), 2u);
    // The list is ordered by channel, not by start: 11 was started before 2.
    EXPECT_EQ(list[0].channel, 2);
    EXPECT_EQ(list[0].sound, "tone_750ms.ogg");
    EXPECT_EQ(list[1].channel, 11);
    EXPECT_FLOAT_EQ(list[1].volume, 0.25f);
}

TEST(AudioChannels, UnloadStopsItsChannelsAndOldIdsGoStale) {
    AudioRig rig;
    SoundId tone = rig.audio->load("tone_1000ms.mp3");
    Completion done;
    PlayOptions o;
    o.channel = 4;
    o.onComplete = recordInto(done, rig.clock);
    rig.audio->play(tone, o);
    // Unloading stops the playback like stop() does, so the callback reports false on the next
    // frame. The old id then plays nothing, even after the same file is loaded again under a new
    // id.
    rig.audio->unload(tone);
    rig.frame();
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.completed);
    EXPECT_EQ(rig.audio->play(tone, {}), 0);
    SoundId again = rig.audio->load("tone_1000ms.mp3");
    EXPECT_NE(again, tone);
    EXPECT_EQ(rig.audio->play(again, {}), 1);
}

// The silent backend, counting what is decoded and freed, each sound weighing the most a kept sound may
// (those named "long", music, a little more).
struct CountingBackend : SilentAudioBackend {
    std::vector<std::string> decoded;
    int freed = 0;
    Loaded load(const std::string& path) override {
        // Keeps just the file name, since the resolver passes on full paths. Without a slash,
        // rfind gives npos, and npos + 1 wraps to 0, which leaves the whole string.
        decoded.push_back(path.substr(path.rfind('/') + 1));
        Loaded l = SilentAudioBackend::load(path);
        // The real size is replaced by one at the edge of the limit: exactly kKeptSoundBytes is
        // still kept after unload, one byte more is not.
        l.bytes = path.find("long") != std::string::npos ? Audio::kKeptSoundBytes + 1 : Audio::kKeptSoundBytes;
        return l;
    }
    void unload(int id) override {
        ++freed;
        SilentAudioBackend::unload(id);
    }
};

TEST(AudioChannels, ASoundIsDecodedOnceAcrossUnloadsAndTheLongestUnusedGoesPastTheBudget) {
    Clock clock{Clock::Mode::FixedStep};
    auto owned = std::make_unique<CountingBackend>();
    // Taken before the pointer is moved into Audio, which then owns the backend. The reference is
    // good for as long as audio lives.
    CountingBackend& b = *owned;
    Audio audio(std::move(owned),
                {.clock = &clock, .resolver = [](const std::string& n) { return n[0] == '/' ? n : fixture(n); }});
    // A scene's build and teardown, twice: the second build decodes nothing and its sounds play at full
    // length.
    for (int build = 0; build < 2; ++build) {
        SoundId a = audio.load("tone_1000ms.mp3"), c = audio.load("tone_750ms.ogg");
        EXPECT_NEAR(audio.lengthMs(a), 1000, 30);
        // The second round gets channel 2 again only because unloading c in the first round
        // stopped its sound there.
        EXPECT_EQ(audio.play(c, {.channel = 2}), 2);
        audio.unload(a);
        audio.unload(c);
    }
    EXPECT_EQ(b.decoded, (std::vector<std::string>{"tone_1000ms.mp3", "tone_750ms.ogg"}));
    EXPECT_EQ(b.freed, 0);
    EXPECT_EQ(audio.keptBytes(), 2 * Audio::kKeptSoundBytes);

    // Music is freed at once and decoded again at every load.
    const std::string music = testing::TempDir() + "long_theme.wav";
    writeWav(music, 8000, 1, 80);
    // One byte over the limit, the sound is freed at each unload instead of kept, so two rounds
    // mean two decodes and two frees, and keptBytes does not move.
    audio.unload(audio.load(music));
    audio.unload(audio.load(music));
    EXPECT_EQ(std::count(b.decoded.begin(), b.decoded.end(), "long_theme.wav"), 2);
    EXPECT_EQ(b.freed, 2);
    EXPECT_EQ(audio.keptBytes(), 2 * Audio::kKeptSoundBytes);
    // Starts the count afresh, so that the check after the loop sees just what the budget forced
    // out.
    b.freed = 0;

    // Past the budget the sound unloaded longest ago is freed, and decoded again when asked for.
    const int fit = int(Audio::kKeptBytes / Audio::kKeptSoundBytes);
    // Two sounds are kept already, so fit - 1 more make one too many: if ten fitted, 2 + 9 = 11.
    // The one to go is tone_1000ms.mp3, as it was unloaded just before tone_750ms.ogg.
    for (int i = 0; i < fit - 1; ++i) {
        const std::string name = testing::TempDir() + "w" + std::to_string(i) + ".wav";
        writeWav(name, 8000, 1, 80);
        audio.unload(audio.load(name));
    }
    EXPECT_EQ(b.freed, 1);
    EXPECT_LE(audio.keptBytes(), Audio::kKeptBytes);
    // Still kept, so this load decodes nothing and its count stays at 1, while the next load has
    // to decode its file a second time.
    audio.load("tone_750ms.ogg");
    audio.load("tone_1000ms.mp3");
    EXPECT_EQ(std::count(b.decoded.begin(), b.decoded.end(), "tone_1000ms.mp3"), 2);
    EXPECT_EQ(std::count(b.decoded.begin(), b.decoded.end(), "tone_750ms.ogg"), 1);
}

// The silent backend, noting which sounds are let go (released and not prepared since) and how many freed.
struct ReleasingBackend : CountingBackend {
    std::set<int> released;
    void release(int id) override { released.insert(id); }
    void prepare(int id) override { released.erase(id); }
    // Ready means not in the released set, so an id that was never released counts as ready from
    // the start.
    bool ready(int id) const override { return !released.count(id); }
};

// A show's sound is let go while the level waits for its button: not while it plays, back for the show,
// and freed (not kept) when the level goes.
TEST(AudioChannels, AReleasedSoundGoesOnceSilentComesBackWhenPreparedAndIsNotKept) {
    Clock clock{Clock::Mode::FixedStep};
    auto owned = std::make_unique<ReleasingBackend>();
    ReleasingBackend& b = *owned;
    Audio audio(std::move(owned), {.clock = &clock, .resolver = [](const std::string& n) { return fixture(n); }});
    SoundId a = audio.load("tone_1000ms.mp3"), twin = audio.load("tone_1000ms.mp3"), other = audio.load("tone_750ms.ogg");
    EXPECT_TRUE(audio.ready(a));
    ASSERT_EQ(audio.play(a, {.channel = 3}), 3);
    // The request is remembered while the channel is busy, and reaches the backend when the sound
    // has ended.
    audio.release(a);
    EXPECT_TRUE(b.released.empty()) << "let go while it plays";
    EXPECT_TRUE(audio.isPlaying(3));
    // There is no rig here, so the test moves the clock and calls update() itself. The sound's
    // end, and with it the release, is noticed in update().
    while (audio.isActive(3)) {
        clock.advance();
        audio.update();
    }
    EXPECT_EQ(b.released.size(), 1u);
    EXPECT_FALSE(audio.ready(twin)) << "the same file under another handle";
    EXPECT_TRUE(audio.ready(other));
    EXPECT_NEAR(audio.lengthMs(a), 1000, 30) << "the handle keeps its length";

    // Takes the release back, so the sound can be played again below.
    audio.prepare(a);
    EXPECT_TRUE(b.released.empty());
    EXPECT_TRUE(audio.ready(a));
    // Stopped: let go at once.
    audio.play(a, {.channel = 4});
    audio.release(a);
    // No update() comes between this and the check, so stop itself has to pass the pending release
    // on.
    audio.stop(4);
    EXPECT_EQ(b.released.size(), 1u);

    audio.unload(twin);
    audio.unload(a);
    // Both loads of the file shared one decoded sound, so it is freed once, after the last of them
    // is unloaded. Its size would have allowed keeping it, but the release rules that out.
    EXPECT_EQ(b.freed, 1);
    EXPECT_EQ(audio.keptBytes(), 0u);
    audio.load("tone_1000ms.mp3");
    // One decode served the two loads at the start, and this load needs the second because nothing
    // was kept.
    EXPECT_EQ(std::count(b.decoded.begin(), b.decoded.end(), "tone_1000ms.mp3"), 2);
}

}  // namespace
}  // namespace eng::test
