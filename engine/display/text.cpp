/*
 * Measures text and breaks it into lines. Sizes come from the installed measurer, or from a rough
 * estimate when there is none; the estimate takes its lines from wrapLines.
 */
#include "engine/display/text.h"

#include <sstream>

namespace eng {
namespace {
// Not owned: whoever installs a measurer must keep it alive until it is replaced or cleared with
// null.
const TextMeasurer* gMeasurer = nullptr;

// Headless estimate: a typical proportional face is about 0.55 em wide per character.
Vec2 estimate(const Text& t) {
    auto widthOf = [&](const std::string& s) {
        size_t glyphs = 0;
        for (unsigned char ch : s)
            if ((ch & 0xC0) != 0x80) ++glyphs;  // count UTF-8 code points
        return static_cast<float>(glyphs) * t.fontSize * 0.55f;
    };
    auto lines = wrapLines(t.text, t.wrapWidth, widthOf);
    float w = 0;
    for (auto& l : lines) w = std::max(w, widthOf(l));
    // Wrapped text reports the full wrap width, even if its lines are shorter.
    if (t.wrapWidth > 0) w = t.wrapWidth;
    return {w, static_cast<float>(lines.size()) * t.fontSize * 1.2f};
}
}  // namespace

void setTextMeasurer(const TextMeasurer* m) { gMeasurer = m; }

// Greedy: at 10 units a character and a wrap width of 60, "aa bb cc dd" becomes "aa bb" and "cc
// dd". A word too wide by itself stays whole on its own line. Wrapping also reduces runs of spaces
// to one, while without a wrap width they are kept.
std::vector<std::string> wrapLines(const std::string& text, float wrapWidth,
                                   const std::function<float(const std::string&)>& widthOf) {
    std::vector<std::string> out;
    std::istringstream paragraphs(text);
    std::string para;
    while (std::getline(paragraphs, para)) {
        if (wrapWidth <= 0) {
            out.push_back(para);
            continue;
        }
        std::istringstream words(para);
        std::string word, line;
        while (words >> word) {
            std::string trial = line.empty() ? word : line + " " + word;
            if (!line.empty() && widthOf(trial) > wrapWidth) {
                out.push_back(line);
                line = word;
            } else {
                line = trial;
            }
        }
        out.push_back(line);
    }
    // Empty text still counts as one line, so it keeps a line's height.
    if (out.empty()) out.push_back("");
    return out;
}

float Text::measuredWidth() const { return gMeasurer ? gMeasurer->measure(*this).x : estimate(*this).x; }
float Text::measuredHeight() const { return gMeasurer ? gMeasurer->measure(*this).y : estimate(*this).y; }

Bounds Text::localBounds() const {
    Vec2 s = gMeasurer ? gMeasurer->measure(*this) : estimate(*this);
    return {-anchorX * s.x, -anchorY * s.y, (1 - anchorX) * s.x, (1 - anchorY) * s.y};
}

float* Text::property(std::string_view n) {
    if (n == "size") return &fontSize;
    return DisplayObject::property(n);
}

}  // namespace eng
