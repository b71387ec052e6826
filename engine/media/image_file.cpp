/*
 * Turns image files into tightly packed 8-bit RGBA pixels, four bytes each with no padding between
 * rows, and writes such pixels back as PNG. When built with libpng, decoding looks at a file's
 * signature first: a PNG goes through libpng, and other files go on to SDL_image. Reading only the
 * size takes a separate path that parses the header bytes itself and decodes nothing. The
 * functions share no state of their own, and failures come back as null, false or nullopt, with a
 * reason where the caller passed an error string.
 */
#include "engine/media/image_file.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(CARWASH_HAVE_LIBPNG)
#include <png.h>
#endif

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace eng {

namespace {

#if defined(CARWASH_HAVE_LIBPNG)
// PNGs go straight from the file into the pixels: one copy of the picture while it decodes, where
// SDL_image's surface and its converted twin would make three (several decode at once on the loaders).
std::shared_ptr<Pixels> decodePng(FILE* file, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The message lives inside the image struct, so it is copied out before the libpng state is
    // released.
    auto fail = [&] {
        if (error) *error = image.message;
        png_image_free(&image);
        return nullptr;
    };
    if (!png_image_begin_read_from_stdio(&image, file)) return fail();
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it: 16 by 8
    // pixels in RGBA take 512 bytes.
    image.format = PNG_FORMAT_RGBA;
    auto px = std::make_shared<Pixels>();
    px->width = static_cast<int>(image.width);
    px->height = static_cast<int>(image.height);
    px->rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px->rgba.data(), 0, nullptr)) return fail();
    return px;
}

// A PNG file decoded through libpng, opened once; false (and nothing decoded) for any other file.
bool decodedAsPng(const std::string& path, std::shared_ptr<Pixels>* out, std::string* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    unsigned char head[8] = {};
    if (std::fread(head, 1, sizeof head, file.get()) != sizeof head || png_sig_cmp(head, 0, sizeof head) != 0)
        return false;
    // libpng checks the signature itself, so it has to start again from byte 0.
    std::rewind(file.get());
    *out = decodePng(file.get(), error);
    // True even when the decode failed: a damaged PNG ends with libpng's error and is not tried
    // again through SDL_image.
    return true;
}
#endif

}  // namespace

std::shared_ptr<Pixels> decodeImageFile(const std::string& path, std::string* error) {
#if defined(CARWASH_HAVE_LIBPNG)
    if (std::shared_ptr<Pixels> png; decodedAsPng(path, &png, error)) return png;
#endif
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    auto px = std::make_shared<Pixels>();
    px->width = loaded->w;
    px->height = loaded->h;
    // Widened before multiplying: 30000 by 20000 pixels need 2.4 billion bytes, more than an int
    // holds.
    px->rgba.resize(static_cast<size_t>(loaded->w) * loaded->h * 4);
    // ABGR8888 is R, G, B, A in memory order on little- and big-endian alike. A palette or a colour key
    // needs a converted surface; anything else converts straight into the pixels.
    const bool direct = !SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded);
    if (direct) {
        SDL_LockSurface(loaded);
        const int rc = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                                         SDL_PIXELFORMAT_RGBA32, px->rgba.data(), loaded->w * 4);
        SDL_UnlockSurface(loaded);
        SDL_FreeSurface(loaded);
        if (rc != 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        return px;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_LockSurface(rgba);
    // A surface's rows may be padded to a pitch wider than width * 4, so they are copied one at a
    // time into the packed buffer.
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(px->rgba.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return px;
}

std::optional<std::pair<int, int>> imageFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    auto byte = [&in]() -> int {
        const int c = in.get();
        return c == std::char_traits<char>::eof() ? -1 : c;
    };
    // Big-endian: bytes 0x01 0x40 give 320. If either byte is past the end, the result is -1,
    // which the checks on lengths and sizes turn away.
    auto be16 = [&] {
        const int a = byte(), b = byte();
        return a < 0 || b < 0 ? -1 : (a << 8) | b;
    };
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), 2);
    if (!in) return std::nullopt;
    if (head[0] == 0x89 && head[1] == 'P') {
        // PNG: the signature, then the IHDR chunk with width and height first.
        in.read(reinterpret_cast<char*>(head + 2), 22);
        if (!in || std::memcmp(head + 1, "PNG\r\n\x1a\n", 7) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
            return std::nullopt;
        // The top byte is widened to 64 bits so that a value of 0x80 or more there stays positive
        // and fails the upper limit below.
        auto be32 = [&](int at) {
            return (int64_t(head[at]) << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
        };
        const int64_t w = be32(16), h = be32(20);
        if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return std::nullopt;
        return std::pair<int, int>(int(w), int(h));
    }
    if (head[0] == 0xFF && head[1] == 0xD8) {
        // JPEG: walk the segments to the first frame header (SOF0 to SOF15, less DHT, JPG and DAC).
        for (int guard = 0; guard < 1000; ++guard) {
            int m = byte();
            if (m != 0xFF) return std::nullopt;
            while (m == 0xFF) m = byte();
            // End of file, end of image or start of scan: no frame header came before it, so there
            // is no size to give.
            if (m < 0 || m == 0xD9 || m == 0xDA) return std::nullopt;
            if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a length
            const int len = be16();
            if (len < 2) return std::nullopt;
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                byte();  // sample precision
                // The frame header stores height before width; the pair is returned the other way
                // round.
                const int h = be16(), w = be16();
                if (w <= 0 || h <= 0) return std::nullopt;
                return std::pair<int, int>(w, h);
            }
            // The length counts its own two bytes, already read: a segment of length 16 has 14
            // left to skip.
            in.seekg(len - 2, std::ios::cur);
            if (!in) return std::nullopt;
        }
    }
    return std::nullopt;
}

bool writePng(const Pixels& px, const std::string& path, std::string* error) {
    if (px.width <= 0 || px.height <= 0) {
        if (error) *error = "empty image";
        return false;
    }
    // The surface borrows the caller's pixels without copying or changing them, hence the
    // const_cast; px must outlive it and hold width * height * 4 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px.rgba.data()), px.width, px.height,
                                                        32, px.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

// Alpha is 255 throughout, so premultiplying would leave these colours unchanged.
std::shared_ptr<Pixels> magentaStandIn(int width, int height) {
    auto px = std::make_shared<Pixels>();
    px->width = width;
    px->height = height;
    px->rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px->rgba.size(); i += 4) {
        px->rgba[i] = 255;
        px->rgba[i + 1] = 0;
        px->rgba[i + 2] = 255;
        px->rgba[i + 3] = 255;
    }
    return px;
}

}  // namespace eng
