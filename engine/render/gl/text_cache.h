#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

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

    // One line of right-to-left text cut into the runs it is drawn as, left to right: each in its own
    // direction and in a face that has its letters (the text's own, else the first fallback face that does).
    struct Run {
        std::string text;
        std::string face;
        bool rightToLeft = false;
    };
    std::vector<Run> runs(const Text& t, const std::string& line) const;

    // A texture of one line rendered at pxSize pixels; null for an empty line.
    Texture* line(const Text& t, const std::string& text, int pxSize);
    // Frees line textures not used for a while.
    void endFrame(uint64_t frame);
    void setFrame(uint64_t frame) { frame_ = frame; }

    // The font file for a font name: a path to a .ttf as such, "bold" names the bold face, else the default.
    static std::string fontFile(const std::string& name);

private:
    // fontFile, remembered: layout asks for every line of every text on every frame.
    const std::string& faceFile(const std::string& name) const;
    float measureLine(const Text& t, const std::string& line) const;
    void* font(const std::string& file, int px) const;  // TTF_Font*
    // The face set up to shape a run in its direction and script; null when unreadable.
    void* shaper(const Run& run, int px) const;
    // A right-to-left line's runs drawn side by side on their common baseline (SDL_Surface*).
    void* renderRuns(const std::vector<Run>& runs, int px) const;
    mutable std::map<std::pair<std::string, int>, void*> fonts_;
    mutable std::unordered_map<std::string, std::string> faceFiles_;
    // Line widths at the measuring size, by face, direction and line.
    mutable std::unordered_map<std::string, float> widths_;
    std::unordered_map<std::string, Texture> lines_;
    uint64_t frame_ = 0;
    bool ok_ = false;
};

}  // namespace eng::gl
