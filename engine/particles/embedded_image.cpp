/*
 * Turns base64 text into RGBA pixels in stages: text to bytes, bytes inflated if they carry a gzip
 * or zlib header, then the image decoded and converted to one pixel layout. Each stage must
 * succeed before the next runs, and the first failure ends the work with a short reason. The
 * stages share no state beyond the buffers passed along.
 */
#include "engine/particles/embedded_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <memory>

namespace eng {
namespace {

// A texture is a few kilobytes; a bomb in a corrupt file must not exhaust memory.
constexpr size_t kMaxInflated = 16u << 20;

// Takes both the standard alphabet (+ and /) and the URL-safe one (- and _); -1 marks any other
// character.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

bool looksCompressed(const std::vector<unsigned char>& b) {
    if (b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b) return true;                 // gzip
    // The low four bits name the deflate method, and the two bytes read as a big-endian number
    // must divide by 31: 0x78 0x9c is 30876 = 31 * 996.
    return b.size() >= 2 && (b[0] & 0x0f) == 8 && ((b[0] << 8) | b[1]) % 31 == 0;  // zlib header
}

}  // namespace

bool decodeBase64(const std::string& in, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(in.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (unsigned char c : in) {
        if (c == '=' ) break;
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        int v = base64Value(c);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        // At most 6 bits are left over between characters, so one byte at a time is enough. For
        // "TW", 19 and 22 make 1238 in 12 bits; shifted right by 4 that is 77, the letter M, with
        // 4 bits kept.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xff));
        }
    }
    // Input that yields no bytes counts as a failure.
    return !out.empty();
}

bool inflateGzipOrZlib(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    out.clear();
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // 15 + 32: detect gzip or zlib headers by themselves.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Checked after each chunk, so the output can pass the limit by less than one chunk before
        // inflation stops.
        if (out.size() > kMaxInflated) rc = Z_MEM_ERROR;
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) rc = Z_DATA_ERROR;  // truncated
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

PixelsPtr decodeEmbeddedImage(const std::string& base64, std::string* why) {
    auto fail = [why](const char* reason) -> PixelsPtr {
        if (why) *why = reason;
        return nullptr;
    };
    std::vector<unsigned char> raw, image;
    if (!decodeBase64(base64, raw)) return fail("bad base64");
    if (looksCompressed(raw)) {
        if (!inflateGzipOrZlib(raw, image)) return fail("bad compressed data");
    } else {
        image = std::move(raw);
    }
    // The stream reads image in place without a copy, so image must stay alive and unchanged until
    // the load is over.
    SDL_RWops* rw = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    if (!rw) return fail("out of memory");
    // The 1 makes the loader close rw, whether or not it succeeds.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return fail("not an image");
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surf(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0),
                                                              SDL_FreeSurface);
    SDL_FreeSurface(s);
    if (!surf) return fail("unsupported pixel format");
    auto px = std::make_shared<Pixels>();
    px->width = surf->w;
    px->height = surf->h;
    px->rgba.resize(static_cast<size_t>(surf->w) * surf->h * 4);
    // Copied row by row because a surface row may be padded: pitch can be larger than width * 4,
    // while the pixels here are packed.
    for (int y = 0; y < surf->h; ++y)
        std::memcpy(px->rgba.data() + static_cast<size_t>(y) * surf->w * 4,
                    static_cast<const unsigned char*>(surf->pixels) + static_cast<size_t>(y) * surf->pitch,
                    static_cast<size_t>(surf->w) * 4);
    return px;
}

}  // namespace eng
