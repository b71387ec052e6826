#include <lame/lame.h>
#include <mpg123.h>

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

namespace {

// The whole file in memory: the Info tag (encoder delay and padding, so gapless decoders give back exactly
// the source frames; loops rely on it) goes over the first frame, which LAME keeps free for it.
std::vector<unsigned char> encodeMp3(const Sound& s, bool loop) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, s.channels);
    lame_set_mode(lame, s.channels == 2 ? JOINT_STEREO : MONO);
    // loops get more bits: coding noise at the seam would be heard as a tick on every turn
    lame_set_brate(lame, s.channels == 2 || loop ? 160 : 96);
    lame_set_quality(lame, 3);
    lame_set_bWriteVbrTag(lame, 1);
    std::vector<unsigned char> out;
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    std::vector<int16_t> left(s.frames()), right(s.frames());
    for (size_t i = 0; i < s.frames(); ++i) {
        left[i] = pcm(s.samples[i * s.channels]);
        right[i] = pcm(s.samples[i * s.channels + (s.channels - 1)]);
    }
    out.resize(s.frames() * 5 / 4 + 7200 * 2);
    int n = lame_encode_buffer(lame, left.data(), right.data(), int(s.frames()), out.data(), int(out.size()));
    int m = n < 0 ? -1 : lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
    if (n < 0 || m < 0) {
        lame_close(lame);
        return {};
    }
    out.resize(size_t(n + m));
    std::vector<unsigned char> tag(2880);
    size_t t = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (t > 0 && t <= out.size()) std::copy(tag.begin(), tag.begin() + long(t), out.begin());
    lame_close(lame);
    return out;
}

// Highest sample the encoded file decodes to, 0..1: coding can push a sharp attack over its source.
// Decoded by the library the game's mixer decodes with; -1 when it cannot be decoded.
double decodedPeak(const std::vector<unsigned char>& mp3) {
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h) return -1;
    double peak = -1;  // undecodable
    if (mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0) == MPG123_OK && mpg123_open_feed(h) == MPG123_OK &&
        mpg123_feed(h, mp3.data(), mp3.size()) == MPG123_OK) {
        int highest = 0;
        std::vector<unsigned char> buf(1 << 15);
        for (;;) {
            size_t got = 0;
            int rc = mpg123_read(h, buf.data(), buf.size(), &got);
            const int16_t* v = reinterpret_cast<const int16_t*>(buf.data());
            for (size_t i = 0; i < got / 2; ++i) highest = std::max(highest, std::abs(int(v[i])));
            if (rc == MPG123_NEW_FORMAT) continue;
            if (rc != MPG123_OK) break;
        }
        peak = highest / 32768.0;
    }
    mpg123_delete(h);
    return peak;
}

}  // namespace

bool writeMp3(const Sound& source, const std::string& path, bool loop, double peakLimit) {
    Sound s = source;
    std::vector<unsigned char> mp3 = encodeMp3(s, loop);
    // lower the whole sound by what the decoder overshoots, until it stays under the limit
    for (int round = 0; round < 3 && !mp3.empty(); ++round) {
        double peak = decodedPeak(mp3);
        if (peak < 0) return false;
        if (peak <= peakLimit) break;
        for (float& v : s.samples) v = float(v * peakLimit / peak * 0.98);
        mp3 = encodeMp3(s, loop);
    }
    if (mp3.empty()) return false;
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(mp3.data(), 1, mp3.size(), f) == mp3.size();
    ok = std::fclose(f) == 0 && ok;
    return ok && commit(tmp, path);
}

}  // namespace assetgen
