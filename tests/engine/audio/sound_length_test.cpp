#include "engine/audio/sound_length.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/audio/audio_rig.h"

namespace eng::test {
namespace {

TEST(SoundLength, EncodedFixturesGiveTheirPlayingLength) {
    struct Case {
        const char* file;
        double ms;
    } cases[] = {{"tone_1000ms.mp3", 1000.0}, {"tone_400ms.mp3", 400.0}, {"tone_750ms.ogg", 750.0}};
    for (const Case& c : cases) {
        auto ms = soundLengthMsOfFile(fixture(c.file));
        ASSERT_TRUE(ms) << c.file;
        EXPECT_NEAR(*ms, c.ms, 0.05) << c.file;
    }
}

TEST(SoundLength, WavFromItsDataChunk) {
    auto dir = std::filesystem::temp_directory_path() / "carwash_sound_length";
    std::filesystem::create_directories(dir);
    struct Case {
        int rate, channels, frames;
        double ms;
    } cases[] = {{22050, 2, 11025, 500.0}, {44100, 1, 44100 * 3, 3000.0}, {8000, 1, 0, 0.0}};
    for (const Case& c : cases) {
        std::string path = (dir / "t.wav").string();
        writeWav(path, c.rate, c.channels, c.frames);
        auto ms = soundLengthMsOfFile(path);
        ASSERT_TRUE(ms);
        EXPECT_DOUBLE_EQ(*ms, c.ms);
    }
    std::filesystem::remove_all(dir);
}

TEST(SoundLength, MP3WithoutInfoHeaderCountsFrames) {
    // Cut the Info frame off: what is left is plain frames, each 1152 samples at 44.1 kHz.
    std::ifstream in(fixture("tone_400ms.mp3"), std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 64 kbps, 44.1 kHz, MPEG-1 layer III: 208 or 209 bytes a frame; the first holds the Info header.
    size_t firstLen = 144 * 64000 / 44100 + ((b[2] >> 1) & 1);
    std::vector<uint8_t> plain(b.begin() + long(firstLen), b.end());
    auto ms = soundLengthMs(plain);
    ASSERT_TRUE(ms);
    // The encoder's delay and padding now play too: a few frames more than 400 ms.
    EXPECT_GT(*ms, 400.0);
    EXPECT_LT(*ms, 480.0);
    EXPECT_NEAR(std::fmod(*ms * 44.1, 1152.0), 0.0, 1e-6);
}

TEST(SoundLength, UnknownBytesGiveNothing) {
    std::vector<std::vector<uint8_t>> junk = {{},
                                              {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
                                              std::vector<uint8_t>(500, 0x42),
                                              {0xFF, 0xFB}};
    for (const auto& b : junk) EXPECT_FALSE(soundLengthMs(b));
}

}  // namespace
}  // namespace eng::test
