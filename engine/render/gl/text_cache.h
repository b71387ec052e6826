#pragma once
#include <map>
#include <string>
#include <unordered_map>

#include "engine/display/text.h"
#include "engine/render/gl/textures.h"

namespace eng::gl {

// Fonts (SDL2_ttf) and textures of text lines, drawn white and tinted by the text's colour. Also the
// engine's text measurer, so layout and drawing agree.
class TextCache : public TextMeasurer {
public:
    TextCache();
    ~TextCache() override;

    Vec2 measure(const Text& t) const override;
    // Width of one line in content units at the text's size.
    float lineWidth(const Text& t, const std::string& line) const;
    float lineHeight(const Text& t) const;

    // A texture of one line rendered at pxSize pixels; null for an empty line.
    Texture* line(const Text& t, const std::string& text, int pxSize);
    // Frees line textures not used for a while.
    void endFrame(uint64_t frame);
    void setFrame(uint64_t frame) { frame_ = frame; }

    // The font file for a font name: a path to a .ttf as such, "bold" names the bold face, else the default.
    static std::string fontFile(const std::string& name);

private:
    void* font(const std::string& file, int px) const;  // TTF_Font*
    mutable std::map<std::pair<std::string, int>, void*> fonts_;
    std::unordered_map<std::string, Texture> lines_;
    uint64_t frame_ = 0;
    bool ok_ = false;
};

}  // namespace eng::gl
