#include "engine/render/gl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace eng::gl {
namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Metrics come from a face opened at this many pixels, scaled to the text's size.
constexpr int kMeasurePx = 64;
}  // namespace

TextCache::TextCache() {
    ok_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ok_) log::line(std::string("text unavailable: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [k, t] : lines_) glDeleteTextures(1, &t.id);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
}

std::string TextCache::fontFile(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // .ttc: collections such as Noto Sans CJK (face 0 is used); .otf: OpenType faces.
    std::string ext = lower.size() > 4 ? lower.substr(lower.size() - 4) : std::string();
    if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") {
        std::error_code ec;
        if (std::filesystem::is_regular_file(name, ec)) return name;
    }
    return lower.find("bold") != std::string::npos ? kBold : kRegular;
}

void* TextCache::font(const std::string& file, int px) const {
    auto key = std::make_pair(file, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    void* f = ok_ ? TTF_OpenFont(file.c_str(), px) : nullptr;
    if (!f && ok_) log::line("unreadable font: " + file);
    fonts_[key] = f;
    return f;
}

float TextCache::lineWidth(const Text& t, const std::string& line) const {
    auto* f = static_cast<TTF_Font*>(font(fontFile(t.font), kMeasurePx));
    if (!f || line.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, line.c_str(), &w, &h);
    return static_cast<float>(w) * t.fontSize / kMeasurePx;
}

float TextCache::lineHeight(const Text& t) const {
    auto* f = static_cast<TTF_Font*>(font(fontFile(t.font), kMeasurePx));
    if (!f) return t.fontSize * 1.2f;
    return static_cast<float>(TTF_FontLineSkip(f)) * t.fontSize / kMeasurePx;
}

Vec2 TextCache::measure(const Text& t) const {
    auto lines = wrapLines(t.text, t.wrapWidth, [&](const std::string& s) { return lineWidth(t, s); });
    float w = 0;
    for (auto& l : lines) w = std::max(w, lineWidth(t, l));
    if (t.wrapWidth > 0) w = std::max(w, t.wrapWidth);
    return {w, static_cast<float>(lines.size()) * lineHeight(t)};
}

Texture* TextCache::line(const Text& t, const std::string& text, int pxSize) {
    if (text.empty() || pxSize <= 0) return nullptr;
    std::string file = fontFile(t.font);
    std::string key = file + '\n' + std::to_string(pxSize) + '\n' + text;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        auto* f = static_cast<TTF_Font*>(font(file, pxSize));
        if (!f) return nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return nullptr;
        Pixels px;
        px.width = rgba->w;
        px.height = rgba->h;
        px.rgba.resize(static_cast<size_t>(px.width) * px.height * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(px.rgba.data() + static_cast<size_t>(y) * px.width * 4,
                        static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(px.width) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        Texture tex;
        TextureCache::upload(tex, px);
        it = lines_.emplace(key, tex).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

void TextCache::endFrame(uint64_t frame) {
    // Text that changes every frame (counters) would otherwise pile up textures.
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.lastFrame + 120 < frame) {
            glDeleteTextures(1, &it->second.id);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::gl
