/*
 * Measures and renders lines of text through SDL_ttf and remembers the results. Widths are taken
 * at one fixed size and scaled, while textures are rendered at the pixel size asked for.
 * Left-to-right text goes to SDL_ttf as a whole line; text with right-to-left letters is first cut
 * into runs, each with its own face and direction. Both paths share the opened faces, so direction
 * and script are put back after each run. setFrame must be called before the frame's lines are
 * requested, since endFrame judges their age by it.
 */
#include "engine/render/gl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/frame_phases.h"
#include "engine/core/log.h"
#include "engine/platform/bidi.h"
#include "engine/platform/fonts.h"
#include "engine/platform/utf8.h"

namespace eng::gl {
namespace {
// If these files are missing nothing throws: font() gives null, widths come out as 0 and no
// texture is made.
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Metrics come from a face opened at this many pixels, scaled to the text's size.
constexpr int kMeasurePx = 64;
// Remembered line widths; text that changes every frame (counters) starts the memory afresh past this.
constexpr size_t kMaxWidths = 4096;

// Spaces are not looked up, so a run of spaces alone is covered by any face. nextCodePoint moves i
// on, which is why the loop has no step of its own.
bool covers(TTF_Font* f, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodePoint(text, i);
        if (cp != ' ' && !TTF_GlyphIsProvided32(f, cp)) return false;
    }
    return true;
}

// HarfBuzz joins Arabic letters only when told the script; "Zzzz" (unknown) is SDL_ttf's own default,
// under which every left-to-right text is shaped.
const char* scriptTag(const std::string& run) {
    switch (scriptOf(run)) {
        case Script::Arabic: return "Arab";
        default: break;
    }
    // One code point from the Hebrew block tags the whole run, even after digits or punctuation.
    for (size_t i = 0; i < run.size();) {
        const uint32_t cp = nextCodePoint(run, i);
        if (cp >= 0x0590 && cp <= 0x05FF) return "Hebr";
    }
    return "Zzzz";
}

// Direction and script stick to the TTF_Font, and fonts_ shares it between texts. Without this
// reset the next plain line in the same face would be shaped like the last run.
void shapeDefault(TTF_Font* f) {
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, "Zzzz");
}
}  // namespace

TextCache::TextCache() {
    // SDL_ttf may already have been started elsewhere, and then it is not started again. After a
    // failure font() returns null for every request, so text is missing but the program runs on.
    ok_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ok_) log::line(std::string("text unavailable: ") + TTF_GetError());
}

// The GL context must still be current for the textures. Null faces are the failed opens that
// font() remembered.
TextCache::~TextCache() {
    for (auto& [k, t] : lines_) glDeleteTextures(1, &t.id);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
}

// The ending is compared in lower case, but the file is looked up by the name as given. A path to
// a missing file falls through to the built-in faces, where "bold" anywhere in it picks the bold
// one.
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

// The answer is kept for good, so a font file that appears after the first request is not noticed.
// The reference stays valid as the map grows, because unordered_map does not move its elements.
const std::string& TextCache::faceFile(const std::string& name) const {
    auto it = faceFiles_.find(name);
    if (it == faceFiles_.end()) it = faceFiles_.emplace(name, fontFile(name)).first;
    return it->second;
}

// Each file and size pair is opened once and closed only by the destructor. A failure is stored as
// null too, so an unreadable font is logged once per size and not retried on every frame.
void* TextCache::font(const std::string& file, int px) const {
    auto key = std::make_pair(file, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    PhaseTimer timer(FramePhase::Text);
    void* f = ok_ ? TTF_OpenFont(file.c_str(), px) : nullptr;
    if (!f && ok_) log::line("unreadable font: " + file);
    fonts_[key] = f;
    return f;
}

std::vector<TextCache::Run> TextCache::runs(const Text& t, const std::string& line) const {
    const std::string file = faceFile(t.font);
    std::vector<Run> out;
    // The direction comes from the whole text, not from this line, so all wrapped lines of a
    // paragraph agree.
    for (const DirectionRun& d : visualRuns(line, startsRightToLeft(t.text))) {
        Run r{line.substr(d.begin, d.end - d.begin), file, d.rightToLeft};
        auto* own = static_cast<TTF_Font*>(font(file, kMeasurePx));
        if (own && !covers(own, r.text)) {
            const bool bold = file.find("Bold") != std::string::npos;
            // The first face that has every letter of the run wins; if none does, the run keeps
            // the text's own face. Coverage is tested at the measuring size whatever size is
            // drawn, so measuring and drawing pick the same face.
            for (const std::string& other : fontFallbackChain(bold)) {
                auto* f = static_cast<TTF_Font*>(font(other, kMeasurePx));
                if (f && covers(f, r.text)) {
                    r.face = other;
                    break;
                }
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

// The settings stay on the cached face, so the caller must finish with this run and call
// shapeDefault before the face is used for anything else.
void* TextCache::shaper(const Run& run, int px) const {
    auto* f = static_cast<TTF_Font*>(font(run.face, px));
    if (!f) return nullptr;
    TTF_SetFontDirection(f, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, scriptTag(run.text));
    return f;
}

float TextCache::lineWidth(const Text& t, const std::string& line) const {
    if (line.empty()) return 0;
    const bool bidi = hasRightToLeft(t.text);
    // The same line reads differently in a right-to-left paragraph, and in a text that needs runs at all.
    std::string key = faceFile(t.font);
    key += bidi ? (startsRightToLeft(t.text) ? "\nr\n" : "\nb\n") : "\n\n";
    key += line;
    auto it = widths_.find(key);
    if (it == widths_.end()) {
        // Clearing invalidates it as well, which is why the emplace below assigns it anew.
        if (widths_.size() >= kMaxWidths) widths_.clear();
        it = widths_.emplace(std::move(key), measureLine(t, line)).first;
    }
    // One stored width serves every font size: 320 pixels at the measuring size of 64 give 320 *
    // 16 / 64 = 80 at size 16.
    return it->second * t.fontSize / kMeasurePx;
}

// The line's width in pixels at the measuring size.
float TextCache::measureLine(const Text& t, const std::string& line) const {
    int w = 0, h = 0;
    if (hasRightToLeft(t.text)) {
        // Runs are measured apart and added up, matching how renderRuns sets them side by side. A
        // run without a readable face counts as nothing here and is skipped there too.
        int sum = 0;
        for (const Run& r : runs(t, line)) {
            auto* f = static_cast<TTF_Font*>(shaper(r, kMeasurePx));
            if (!f) continue;
            TTF_SizeUTF8(f, r.text.c_str(), &w, &h);
            shapeDefault(f);
            sum += w;
        }
        return static_cast<float>(sum);
    }
    auto* f = static_cast<TTF_Font*>(font(faceFile(t.font), kMeasurePx));
    if (!f) return 0;
    TTF_SizeUTF8(f, line.c_str(), &w, &h);
    return static_cast<float>(w);
}

// Renders each run first, since the size of the line is known only once all widths and ascents
// are. The caller frees the returned surface; it is null when no run could be drawn.
void* TextCache::renderRuns(const std::vector<Run>& runs, int px) const {
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, ascent = 0;
    for (const Run& r : runs) {
        auto* f = static_cast<TTF_Font*>(shaper(r, px));
        if (!f) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), SDL_Color{255, 255, 255, 255});
        const int a = TTF_FontAscent(f);
        shapeDefault(f);
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (!rgba) continue;
        pieces.push_back({rgba, a});
        width += rgba->w;
        ascent = std::max(ascent, a);
    }
    int height = 0;
    // A piece with a smaller ascent starts lower, and that shift counts towards the height. With
    // ascents 20 and 28 and heights 30 and 34, the first needs 28 - 20 + 30 = 38 and the second
    // 34, so the line is 38 high.
    for (const Piece& p : pieces) height = std::max(height, ascent - p.ascent + p.surface->h);
    SDL_Surface* line = width > 0 && height > 0
                            ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)
                            : nullptr;
    int x = 0;
    // Runs even when there is no line surface, because the pieces still have to be freed.
    for (const Piece& p : pieces) {
        if (line) {
            // Runs sit side by side on one baseline, each face's own ascent above it.
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
            // With blending off, colour and alpha are copied as they are; blending onto the empty
            // surface would darken the soft edges of the letters.
            SDL_Rect at{x, ascent - p.ascent, p.surface->w, p.surface->h};
            SDL_BlitSurface(p.surface, nullptr, line, &at);
        }
        x += p.surface->w;
        SDL_FreeSurface(p.surface);
    }
    return line;
}

// Without a face the height is 1.2 times the font size, 24 for size 20, so layout still gets
// usable rows.
float TextCache::lineHeight(const Text& t) const {
    auto* f = static_cast<TTF_Font*>(font(faceFile(t.font), kMeasurePx));
    if (!f) return t.fontSize * 1.2f;
    return static_cast<float>(TTF_FontLineSkip(f)) * t.fontSize / kMeasurePx;
}

// A wrapped text is at least wrapWidth wide even if its lines are shorter: lines of 80 and 120
// with a wrapWidth of 200 give 200. A line that could not be broken may still make it wider.
Vec2 TextCache::measure(const Text& t) const {
    auto lines = wrapLines(t.text, t.wrapWidth, [&](const std::string& s) { return lineWidth(t, s); });
    float w = 0;
    for (auto& l : lines) w = std::max(w, lineWidth(t, l));
    if (t.wrapWidth > 0) w = std::max(w, t.wrapWidth);
    return {w, static_cast<float>(lines.size()) * lineHeight(t)};
}

// The cache owns the texture and endFrame may free it, so ask again each frame instead of keeping
// the pointer; asking also marks it as used. A failed render is not remembered and is tried again
// on the next call.
Texture* TextCache::line(const Text& t, const std::string& text, int pxSize) {
    if (text.empty() || pxSize <= 0) return nullptr;
    const std::string& file = faceFile(t.font);
    const bool bidi = hasRightToLeft(t.text);
    // A right-to-left paragraph orders the same line differently from a left-to-right one.
    std::string key = file + '\n' + std::to_string(pxSize) + (bidi && startsRightToLeft(t.text) ? "\nrtl\n" : "\n") + text;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        PhaseTimer timer(FramePhase::Text);
        SDL_Surface* s = nullptr;
        if (bidi) {
            s = static_cast<SDL_Surface*>(renderRuns(runs(t, text), pxSize));
        } else {
            auto* f = static_cast<TTF_Font*>(font(file, pxSize));
            if (!f) return nullptr;
            s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        }
        if (!s) return nullptr;
        // This format is R, G, B, A in byte order on every platform. A line from renderRuns
        // already has it and is merely copied.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return nullptr;
        Pixels px;
        px.width = rgba->w;
        px.height = rgba->h;
        px.rgba.resize(static_cast<size_t>(px.width) * px.height * 4);
        SDL_LockSurface(rgba);
        // Copied row by row because the surface's pitch may be larger than width * 4, while
        // px.rgba has no padding.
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
        // A line last used in frame 100 stays through frame 220 and goes in frame 221. Adding to
        // lastFrame, instead of subtracting from frame, keeps the unsigned numbers from wrapping
        // in the first 120 frames.
        if (it->second.lastFrame + 120 < frame) {
            glDeleteTextures(1, &it->second.id);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::gl
