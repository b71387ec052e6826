/*
 * Works out how long a sound plays without decoding its audio. The file is read whole into memory,
 * its leading tags pick the WAV or Ogg reader, and whatever else is tried as MP3. Each reader
 * turns a sample count and a rate into milliseconds, or gives no value when it can't, which
 * callers must tell apart from a real length of 0.
 */
#include "engine/audio/sound_length.h"

#include <cstring>
#include <fstream>

namespace eng {
namespace {

using Bytes = std::vector<uint8_t>;

// The caller checks the range first. Each byte is widened before its shift, so a high top byte
// can't reach an int's sign bit. Bytes 44 AC 00 00 give 44100.
uint32_t le32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}
bool tagAt(const Bytes& b, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

std::optional<double> wavLength(const Bytes& b) {
    uint16_t blockAlign = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = le32(b, at + 4);
        if (tagAt(b, at, "fmt ") && at + 8 + 16 <= b.size()) {
            rate = le32(b, at + 12);
            blockAlign = le16(b, at + 20);
        } else if (tagAt(b, at, "data")) {
            // The format chunk has to come before the data, or there is nothing to divide by. With
            // a block of 4 bytes at 44100 Hz, 176400 data bytes are 44100 sample frames, so 1000
            // ms.
            if (rate == 0 || blockAlign == 0) return std::nullopt;
            // A truncated file plays what it holds.
            uint64_t avail = std::min<uint64_t>(size, b.size() - (at + 8));
            return double(avail / blockAlign) * 1000.0 / rate;
        }
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

struct Mp3Frame {
    size_t length = 0;
    int samples = 0;
    int rate = 0;
    bool mpeg1 = false;
    bool mono = false;
};

// Reads the 4-byte header only, so the frame's body may run past the end of the buffer and callers
// check that. FF FB 90 00 is MPEG-1 layer III at 128 kbps and 44100 Hz: 1152 samples in 144 *
// 128000 / 44100 = 417 bytes.
std::optional<Mp3Frame> mp3FrameAt(const Bytes& b, size_t at) {
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return std::nullopt;
    int version = (b[at + 1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layer = (b[at + 1] >> 1) & 3;    // 1: III, 2: II, 3: I
    int bitrateIndex = b[at + 2] >> 4;
    int rateIndex = (b[at + 2] >> 2) & 3;
    int padding = (b[at + 2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static const int kBitrates[2][3][16] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    static const int kRates[3] = {44100, 48000, 32000};
    Mp3Frame f;
    f.mpeg1 = version == 3;
    // The table holds the MPEG-1 rates; version 2 halves them and 2.5 quarters them, so 44100
    // becomes 22050 or 11025.
    f.rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    f.mono = (b[at + 3] >> 6) == 3;
    int layerNo = 4 - layer;  // 1, 2 or 3
    int kbps = kBitrates[f.mpeg1 ? 0 : 1][layerNo - 1][bitrateIndex];
    if (layerNo == 1) {
        f.samples = 384;
        f.length = size_t((12 * kbps * 1000 / f.rate + padding) * 4);
    } else if (layerNo == 2 || f.mpeg1) {
        f.samples = 1152;
        f.length = size_t(144 * kbps * 1000 / f.rate + padding);
    } else {
        f.samples = 576;
        f.length = size_t(72 * kbps * 1000 / f.rate + padding);
    }
    if (f.length < 4) return std::nullopt;
    return f;
}

// An Xing/Info header in the first frame gives the frame count and, written by LAME, the encoder delay
// and padding; that frame itself holds no sound.
struct XingInfo {
    uint32_t frames = 0;
    int delay = 0;
    int padding = 0;
};

std::optional<XingInfo> xingInfo(const Bytes& b, size_t frameAt, const Mp3Frame& f) {
    // The tag follows the 4-byte header and the side information, whose size depends on the
    // version and on mono.
    size_t side = f.mpeg1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    size_t at = frameAt + 4 + side;
    if (!tagAt(b, at, "Xing") && !tagAt(b, at, "Info")) return std::nullopt;
    if (at + 8 > b.size()) return std::nullopt;
    uint32_t flags = be32(b, at + 4);
    size_t p = at + 8;
    XingInfo x;
    if (!(flags & 1) || p + 4 > b.size()) return std::nullopt;
    x.frames = be32(b, p);
    p += 4;
    // The byte count, seek table and quality fields are each present only if flagged, and must be
    // stepped over to find the encoder's tag.
    if (flags & 2) p += 4;
    if (flags & 4) p += 100;
    if (flags & 8) p += 4;
    // LAME tag: 9 bytes of version, 12 bytes of settings, then 12 bits of delay and 12 of padding.
    if (p + 24 <= b.size() && (tagAt(b, p, "LAME") || tagAt(b, p, "Lavc") || tagAt(b, p, "Lavf"))) {
        // Two 12-bit numbers share three bytes: 24 04 50 gives a delay of 0x240 = 576 and a
        // padding of 0x450 = 1104.
        size_t d = p + 21;
        x.delay = (b[d] << 4) | (b[d + 1] >> 4);
        x.padding = ((b[d + 1] & 0x0F) << 8) | b[d + 2];
    }
    return x;
}

std::optional<double> mp3Length(const Bytes& b) {
    size_t at = 0;
    if (tagAt(b, 0, "ID3") && b.size() >= 10) {
        // The tag size carries 7 bits a byte, so 00 00 02 01 means 257. It leaves out the 10-byte
        // header and the optional 10-byte footer, which are added below.
        size_t size = size_t(b[6] & 0x7F) << 21 | size_t(b[7] & 0x7F) << 14 | size_t(b[8] & 0x7F) << 7 |
                      size_t(b[9] & 0x7F);
        at = 10 + size + ((b[5] & 0x10) ? 10 : 0);
    }
    // The first frame is the first sync whose successor is also a frame, so stray 0xFF bytes don't count.
    std::optional<Mp3Frame> first;
    for (; at + 4 <= b.size(); ++at) {
        first = mp3FrameAt(b, at);
        // A frame that reaches the end of the file has no successor to check and is accepted as it
        // is.
        if (first && (at + first->length >= b.size() || mp3FrameAt(b, at + first->length))) break;
        first.reset();
    }
    if (!first) return std::nullopt;
    if (auto x = xingInfo(b, at, *first)) {
        // 100 frames of 1152 samples less 576 and 1104 leave 113520, about 2574 ms at 44100 Hz. A
        // count smaller than the trimming is held at 0.
        double samples = double(x->frames) * first->samples - x->delay - x->padding;
        return std::max(0.0, samples) * 1000.0 / first->rate;
    }
    uint64_t samples = 0;
    // Without a frame count every frame is walked, each by its own length, so a varying bitrate is
    // measured correctly. The walk ends at the first bytes that are no frame, such as a trailing
    // tag, or at a frame cut short.
    while (auto f = mp3FrameAt(b, at)) {
        if (at + f->length > b.size()) break;
        samples += uint64_t(f->samples);
        at += f->length;
    }
    return double(samples) * 1000.0 / first->rate;
}

std::optional<double> oggLength(const Bytes& b) {
    // Identification header: the first packet of the first page.
    if (b.size() < 28) return std::nullopt;
    size_t segments = b[26];
    size_t body = 27 + segments;
    if (body + 16 > b.size() || b[body] != 1 || !tagAt(b, body + 1, "vorbis")) return std::nullopt;
    uint32_t rate = le32(b, body + 12);
    if (rate == 0) return std::nullopt;
    // The granule position of the last page counts every sample of the stream.
    for (size_t at = b.size() - 14; at-- > 0;) {
        if (tagAt(b, at, "OggS") && at + 14 <= b.size()) {
            uint64_t granule = uint64_t(le32(b, at + 6)) | uint64_t(le32(b, at + 10)) << 32;
            if (granule == ~uint64_t(0)) continue;  // a page on which no packet ends
            return double(granule) * 1000.0 / rate;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> soundLengthMs(const std::vector<uint8_t>& bytes) {
    if (tagAt(bytes, 0, "RIFF") && tagAt(bytes, 8, "WAVE")) return wavLength(bytes);
    if (tagAt(bytes, 0, "OggS")) return oggLength(bytes);
    // MP3 has no dependable opening tag, so it is the fallback; an empty buffer ends up here too
    // and gives no value.
    return mp3Length(bytes);
}

std::optional<double> soundLengthMsOfFile(const std::string& path) {
    // Opening at the end makes tellg() the file size, hence the seek back before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read into a buffer of the file's size: byte by byte the buffer doubles up to twice the file.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    Bytes bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return soundLengthMs(bytes);
}

}  // namespace eng
