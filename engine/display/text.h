#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

// Text in a font at a size (content units); with a wrap width it breaks into lines within that width.
class Text : public DisplayObject {
public:
    Text(std::string s, std::string fontName, float size) : DisplayObject(Kind::Text), text(std::move(s)),
        font(std::move(fontName)), fontSize(size) {}
    std::string text;
    std::string font;  // a font name or file; empty for the engine's default face
    float fontSize;
    float wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    Color color{0, 0, 0, 1};

    // Measured size (content units); set by the stage's text measurer, or estimated headless.
    float measuredWidth() const;
    float measuredHeight() const;
    Bounds localBounds() const override;
    float* property(std::string_view name) override;
};

// Measures text the way the renderer will draw it.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Vec2 measure(const Text& t) const = 0;
};
void setTextMeasurer(const TextMeasurer* m);
// Line breaking shared by the measurer estimate and the renderer: words within wrapWidth.
std::vector<std::string> wrapLines(const std::string& text, float wrapWidth,
                                   const std::function<float(const std::string&)>& widthOf);

}  // namespace eng
