// Every word the game shows in every language it has words for: on a face that has its letters, inside its
// box with a margin, on screen at the narrowest and the widest shape, and never split inside a word.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/text.h"
#include "engine/platform/bidi.h"
#include "engine/platform/fonts.h"
#include "engine/platform/line_breaks.h"
#include "engine/platform/utf8.h"
#include "game/menu/settings/settings_panel.h"
#include "game/prompts/grown_up_gate.h"
#include "engine/render/gl/text_cache.h"
#include "game/level/shows/show_texts.h"
#include "game/prompts/rating_popup.h"
#include "game/shell/languages.h"

namespace cw {
namespace {


// A text as the game sets it: its face, size, and the width it is wrapped to or must stay within.
struct Slot {
    std::string what;
    std::string text;
    std::string font;
    float size;
    float boxWidth;   // the box the lines must fit, margin already taken off
    float boxHeight;  // 0: no limit on the number of lines
    float centreY = 0;   // with boxHeight: where the text's middle sits inside its box, from the box's top
};

// Measures with the real faces at four times the size, as the renderer does at its measuring size;
// right-to-left text as the renderer lays it out, run by run.
class Faces {
public:
    Faces() { ok_ = TTF_WasInit() || TTF_Init() == 0; }
    ~Faces() {
        for (auto& [key, f] : open_)
            if (f) TTF_CloseFont(f);
    }
    TTF_Font* face(const std::string& file) {
        auto it = open_.find(file);
        if (it != open_.end()) return it->second;
        TTF_Font* f = ok_ ? TTF_OpenFont(file.c_str(), kPx) : nullptr;
        open_[file] = f;
        return f;
    }
    float width(const Slot& s, const std::string& line) {
        int w = 0, h = 0;
        if (line.empty() || !face(s.font)) return 0;
        if (eng::hasRightToLeft(s.text)) return renderer_.lineWidth(eng::Text(s.text, s.font, s.size), line);
        TTF_SizeUTF8(face(s.font), line.c_str(), &w, &h);
        return float(w) * s.size / kPx;
    }
    float lineHeight(const Slot& s) { return float(TTF_FontLineSkip(face(s.font))) * s.size / kPx; }
    // Every letter of a line with the face it is drawn in.
    std::vector<std::pair<std::string, std::string>> facesOf(const Slot& s, const std::string& line) {
        if (!eng::hasRightToLeft(s.text)) return {{line, s.font}};
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : renderer_.runs(eng::Text(s.text, s.font, s.size), line)) out.push_back({r.text, r.face});
        return out;
    }

private:
    static constexpr int kPx = 72;
    bool ok_ = false;
    std::map<std::string, TTF_Font*> open_;
    eng::gl::TextCache renderer_;
};

std::string arciform() {
    std::ifstream in(std::string(CARWASH_SOURCE_DIR) + "/assets/settings/fonts.json");
    auto doc = nlohmann::json::parse(in, nullptr, false);
    for (const char* key : {"file", "fallback"}) {
        const auto* v = doc.is_object() ? &doc["fonts"]["Arciform"][key] : nullptr;
        if (v && v->is_string() && std::ifstream(v->get<std::string>())) return v->get<std::string>();
    }
    return {};
}

// The alert's panel is 280 wide with a padding of 16; two buttons share the inner width with a gap of 8
// and keep 4 on each side of their label. The rating question keeps 20 from the screen's sides and fits
// the 160-high band; its answers sit on 96 by 48 boxes with a 12 rim at the sides.
std::vector<Slot> slotsFor(const std::string& lang, const std::string& prompt) {
    auto face = [](const std::string& t, bool bold) { return eng::fontFileFor(t, bold); };
    auto promptFace = [&](const std::string& t) {
        return !prompt.empty() && eng::scriptOf(t) == eng::Script::Latin ? prompt : eng::fontFileFor(t, true);
    };
    const float inner = 280 - 2 * 16, twoButtons = (inner - 8) / 2 - 8, oneButton = inner - 8;
    const ResetTexts& r = resetTexts(lang);
    const LockTexts& l = lockTexts(lang);
    const RatingTexts& q = ratingTexts(lang);
    const TooFewStarsTexts& f = tooFewStarsTexts(lang);
    const GateTexts& g = gateTexts(lang);
    return {
        {"reset title", r.title, face(r.title, true), 17, inner, 0},
        {"reset message", r.message, face(r.message, false), 13, inner, 0},
        {"reset no", r.no, face(r.no, true), 15, twoButtons, 0},
        {"reset yes", r.yes, face(r.yes, true), 15, twoButtons, 0},
        {"lock title", l.title, face(l.title, true), 17, inner, 0},
        {"lock message", l.message, face(l.message, false), 13, inner, 0},
        {"lock ok", l.ok, face(l.ok, true), 15, oneButton, 0},
        {"stars title", f.title, face(f.title, true), 17, inner, 0},
        {"stars message", f.message, face(f.message, false), 13, inner, 0},
        {"stars ok", f.ok, face(f.ok, true), 15, oneButton, 0},
        // The band runs from 80 to 240; the question is centred at 0.38 of 320, 41.6 below the band's top.
        {"rating question", q.question, promptFace(q.question), 18, 480 - 2 * 20, 160, 0.38f * 320 - 80},
        // The answers are set smaller when long or tall (below), down to half their size.
        {"rating yes", q.yes, promptFace(q.yes), 36, 96 - 24, 48, 24},
        {"rating no", q.no, promptFace(q.no), 36, 96 - 24, 48, 24},
        // The grown-up gate's 300-wide panel wraps its line to 276; the 150-wide hold button keeps 8 a side.
        {"gate ask", g.ask, promptFace(g.ask), 16, 300 - 24, 0},
        {"gate hold", g.hold, promptFace(g.hold), 22, 150 - 16, 0},
    };
}

// The lines the game draws: unspaced scripts broken by the engine, then the renderer's word wrap.
std::vector<std::string> layOut(Faces& faces, const Slot& s) {
    auto widthOf = [&](const std::string& line) { return faces.width(s, line); };
    return eng::wrapLines(eng::breakUnspacedLines(s.text, s.boxWidth, widthOf), s.boxWidth, widthOf);
}

// Where, in the text, each line after the first starts (byte offsets), or npos when the lines are not
// the text's own words in order.
std::vector<size_t> lineStarts(const std::string& text, const std::vector<std::string>& lines) {
    std::vector<size_t> starts;
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
        if (i > 0) starts.push_back(at);
        std::string line = lines[i];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (text.compare(at, line.size(), line) != 0) return {std::string::npos};
        at += line.size();
    }
    return starts;
}

TEST(TextLayout, EveryTextInEveryLanguageFitsOnAFaceThatHasItsLetters) {
    Faces faces;
    const std::string prompt = arciform();
    ASSERT_FALSE(prompt.empty()) << "the prompts' face is not installed";
    // The screen's visible width in content units at the narrowest and the widest shape: the boxes above
    // are centred on the 480-wide content, which both shapes show whole.
    for (float aspect : {4.f / 3, 21.f / 9}) {
        const float visibleW = aspect >= 1.5f ? 320 * aspect : 480;
        for (std::string_view tag : textLanguages()) {
            const std::string lang(tag);
            for (Slot s : slotsFor(lang, prompt)) {
                const std::string where = lang + " " + s.what + ": " + s.text;
                ASSERT_TRUE(faces.face(s.font)) << where << " (no face " << s.font << ")";
                if (s.what.rfind("rating ", 0) == 0 && s.what != "rating question") {
                    const float nominal = s.size;
                    s.size = answerLabelSize(faces.width(s, s.text), faces.lineHeight(s));
                    EXPECT_GE(s.size, nominal / 2) << where;
                }
                auto lines = layOut(faces, s);
                for (const auto& line : lines)
                    for (const auto& [run, font] : faces.facesOf(s, line))
                        for (size_t i = 0; i < run.size();) {
                            const uint32_t cp = eng::nextCodePoint(run, i);
                            if (cp == ' ') continue;
                            EXPECT_TRUE(faces.face(font) && TTF_GlyphIsProvided32(faces.face(font), cp))
                                << where << ": U+" << std::hex << cp << " missing from " << font;
                        }
                // The popup sets a question that would rise over the band smaller, down to 12.
                while (s.boxHeight > 0 && s.size > 12 &&
                       s.centreY < float(lines.size()) * faces.lineHeight(s) / 2) {
                    s.size -= 1;
                    lines = layOut(faces, s);
                }
                for (const auto& line : lines)
                    EXPECT_LE(faces.width(s, line), std::min(s.boxWidth, visibleW - 16) + 0.01f) << where << ": " << line;
                if (s.boxHeight > 0) {
                    const float h = float(lines.size()) * faces.lineHeight(s);
                    EXPECT_GE(s.centreY - h / 2, 0) << where << ": " << lines.size() << " lines run over the top";
                    EXPECT_LE(s.centreY + h / 2, s.boxHeight) << where;
                }
                const auto breaks = eng::lineBreakOpportunities(s.text);
                for (size_t start : lineStarts(s.text, lines)) {
                    const bool atBreak = start != std::string::npos &&
                                         (s.text[start - 1] == '\n' ||
                                          std::find(breaks.begin(), breaks.end(), start) != breaks.end());
                    EXPECT_TRUE(atBreak) << where << ": a line starts inside a word at byte " << start;
                }
            }
        }
    }
}

}  // namespace
}  // namespace cw
