#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "tools/assetgen/audio.h"

namespace assetgen {

static std::map<std::string, SoundMaker>& sounds() {
    static std::map<std::string, SoundMaker> m;
    return m;
}
void registerSound(const std::string& path, SoundMaker m) { sounds()[path] = std::move(m); }
const SoundMaker* findSound(const std::string& path) {
    auto it = sounds().find(path);
    return it == sounds().end() ? nullptr : &it->second;
}

static int16_t pcm(float v) { return (int16_t)std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f); }

static bool commit(const std::string& tmp, const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

bool writeWav(const Sound& s, const std::string& path) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    uint32_t dataBytes = uint32_t(s.samples.size() * 2);
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(uint16_t(s.channels));
    u32(kRate);
    u32(kRate * 2 * s.channels);
    u16(uint16_t(2 * s.channels));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::vector<int16_t> buf(s.samples.size());
    std::transform(s.samples.begin(), s.samples.end(), buf.begin(), pcm);
    std::fwrite(buf.data(), 2, buf.size(), f);
    std::fclose(f);
    return commit(tmp, path);
}

bool writeMp3(const Sound& s, const std::string& path, bool loop) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, s.channels);
    lame_set_mode(lame, s.channels == 2 ? JOINT_STEREO : MONO);
    lame_set_brate(lame, s.channels == 2 ? 160 : 96);
    lame_set_quality(lame, 3);
    // The Info tag carries encoder delay and padding, so gapless decoders give back exactly the
    // source frames; loops rely on it.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<int16_t> left(s.frames()), right(s.frames());
    for (size_t i = 0; i < s.frames(); ++i) {
        left[i] = pcm(s.samples[i * s.channels]);
        right[i] = pcm(s.samples[i * s.channels + (s.channels - 1)]);
    }
    std::vector<unsigned char> out(s.frames() * 5 / 4 + 7200 * 2);
    int n = lame_encode_buffer(lame, left.data(), right.data(), int(s.frames()), out.data(), int(out.size()));
    if (n < 0) {
        lame_close(lame);
        return false;
    }
    int m = lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
    (void)loop;
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb+");
    if (!f) {
        lame_close(lame);
        return false;
    }
    std::fwrite(out.data(), 1, size_t(n + std::max(m, 0)), f);
    lame_mp3_tags_fid(lame, f);
    std::fclose(f);
    lame_close(lame);
    return commit(tmp, path);
}

}  // namespace assetgen
