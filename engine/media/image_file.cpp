#include "engine/media/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng {

std::shared_ptr<Pixels> decodeImageFile(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    // ABGR8888 is R, G, B, A in memory order on little- and big-endian alike.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto px = std::make_shared<Pixels>();
    px->width = rgba->w;
    px->height = rgba->h;
    px->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(px->rgba.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return px;
}

bool writePng(const Pixels& px, const std::string& path, std::string* error) {
    if (px.width <= 0 || px.height <= 0) {
        if (error) *error = "empty image";
        return false;
    }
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
