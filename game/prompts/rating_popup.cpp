#include "game/prompts/rating_popup.h"

#include <algorithm>
#include <array>

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/platform/bidi.h"
#include "engine/platform/fonts.h"
#include "engine/platform/line_breaks.h"
#include "game/prompts/grown_up_gate.h"
#include "game/prompts/prompt_font.h"
#include "game/shell/game.h"
#include "game/shell/languages.h"

namespace cw {
namespace {

namespace ease = eng::easing;

constexpr std::array<const char*, 23> kLanguages{"de", "fr", "es", "it", "no", "nl", "da", "sv",
                                                 "fi", "ru", "pt", "tr", "ja", "zh", "ko", "pl",
                                                 "cs", "vi", "th", "ro", "zh-Hant", "ar", "en"};

const RatingTexts kTexts[] = {
    {"Liebe Eltern\n\nMöchtet Ihr das Spiel unterstützen und im Google Play Store eine Bewertung abgeben?",
     "ja", "nein"},
    {"Chers parents !\n\nVoulez-vous soutenir le jeu et lui donner une note sur le Google Play Store ?", "oui",
     "non"},
    {"¡Queridos padres!\n\n¿Os gustaría apoyar el juego y valorarlo en Google Play Store?", "sí", "no"},
    {"Cari genitori!\n\nVolete sostenere il gioco e dargli una valutazione su Google Play Store?", "sì", "no"},
    {"Kjære foreldre!\n\nVil dere støtte spillet og gi det en vurdering i Google Play Store?", "ja", "nei"},
    {"Beste ouders!\n\nWilt u het spel steunen en het een beoordeling geven in de Google Play Store?", "ja",
     "nee"},
    {"Kære forældre!\n\nVil I støtte spillet og give det en bedømmelse i Google Play Store?", "ja", "nej"},
    {"Kära föräldrar!\n\nVill ni stödja spelet och ge det ett betyg i Google Play Store?", "ja", "nej"},
    {"Hyvät vanhemmat!\n\nHaluaisitteko tukea peliä ja antaa sille arvion Google Play Storessa?", "kyllä",
     "ei"},
    {"Дорогие родители!\n\nХотите поддержать игру и оценить её в Google Play Store?", "да", "нет"},
    {"Queridos pais!\n\nGostariam de apoiar o jogo e avaliá-lo na Google Play Store?", "sim", "não"},
    {"Sevgili anne babalar!\n\nOyunu desteklemek ve Google Play Store'da puan vermek ister misiniz?", "evet",
     "hayır"},
    // The Chinese, Japanese and Korean faces are taller: no blank line, so the question stays on the band.
    // Chinese and Japanese break after their comma: a line filled to the edge left one word alone below it.
    {"保護者の皆さまへ\nこのゲームを応援して、\nGoogle Play ストアで評価していただけませんか？", "はい",
     "いいえ"},
    {"亲爱的家长们！\n您愿意支持这款游戏，\n并在 Google Play 商店为它评分吗？", "好的", "不了"},
    {"부모님께!\n게임을 응원해 주시고 Google Play 스토어에서 평가를 남겨 주시겠어요?", "네", "아니요"},
    {"Drodzy Rodzice!\n\nCzy chcecie wesprzeć grę i wystawić jej ocenę w Google Play Store?", "tak", "nie"},
    {"Milí rodiče!\n\nChtěli byste hru podpořit a ohodnotit ji v Google Play Store?", "ano", "ne"},
    {"Kính gửi quý phụ huynh!\n\nQuý vị có muốn ủng hộ trò chơi và đánh giá trên Google Play Store không?",
     "có", "không"},
    // Thai letters stand tall too: one break.
    {"เรียนผู้ปกครอง\nคุณต้องการสนับสนุนเกมนี้และให้คะแนนใน Google Play Store หรือไม่?", "ใช่", "ไม่"},
    {"Dragi părinți!\n\nDoriți să susțineți jocul și să îi dați o notă în Google Play Store?", "da", "nu"},
    {"親愛的家長們！\n您願意支持這款遊戲，\n並在 Google Play 商店為它評分嗎？", "好的", "不了"},
    // The Arabic face's lines are twice an em apart: one break, or the greeting stands far off.
    {"أعزاءنا الآباء والأمهات!\nهل تودّون دعم اللعبة وتقييمها في متجر Google Play؟", "نعم", "لا"},
    {"Dear Parents!\n\nWould you like to support the game and give it a rating on the Google Play Store?", "yes",
     "no"},
};
static_assert(std::size(kTexts) == kLanguages.size());

constexpr eng::Color kGold{1, 0.8f, 0.1f, 1};
constexpr float kBoxW = 96, kBoxH = 48, kBoxRadius = 8;
// Answers keep a clear rim of gold around them; the question keeps clear of the screen's sides.
constexpr float kLabelSize = 36, kLabelMargin = 24, kQuestionMargin = 20;
constexpr float kQuestionSize = 18, kQuestionMinSize = 12;
constexpr float kButtonScale = 0.8f;
// The pressed button sinks by this much.
constexpr float kPress = 2;

// Chinese, Japanese and Korean letters are a full em wide, more than a measurer without the face (a
// run without a window) reckons.
float labelWidth(const eng::Text& t) {
    float w = t.measuredWidth();
    if (eng::scriptOf(t.text) == eng::Script::Cjk) {
        size_t glyphs = 0;
        for (unsigned char ch : t.text) glyphs += (ch & 0xC0) != 0x80;
        w = std::max(w, static_cast<float>(glyphs) * t.fontSize);
    }
    return w;
}

}  // namespace

float answerLabelSize(float width, float height) {
    float size = kLabelSize;
    if (width > kBoxW - kLabelMargin) size = std::min(size, kLabelSize * (kBoxW - kLabelMargin) / width);
    if (height > kBoxH) size = std::min(size, kLabelSize * kBoxH / height);
    return size;
}

const RatingTexts& ratingTexts(const std::string& language) {
    return textsFor(kLanguages, kTexts, language);
}

RatingPopup::RatingPopup(Game& game) : game_(game), scope_(game.engine, game.timerStash, game.transitionStash) {}

std::shared_ptr<eng::DisplayObject> RatingPopup::get(const std::string& key) const {
    auto it = gfx_.find(key);
    return it == gfx_.end() ? nullptr : it->second.lock();
}

bool RatingPopup::isOpen() const { return static_cast<bool>(get("overlay")); }

void RatingPopup::showratingpopup(eng::Group& group) {
    closeratingpopup();
    ++showing_;
    answered_ = false;
    const auto& L = game_.layout;
    const RatingTexts& t = ratingTexts(game_.textlanguage);
    // Wider than any window's margins, so the band runs edge to edge.
    const float wide = L.W - 2 * L.soX + 256;

    auto put = [this](const std::string& key, std::shared_ptr<eng::DisplayObject> o) {
        o->name = key;
        gfx_[key] = o;
    };
    auto overlay = group.make<eng::Rect>(wide, L.H - 2 * L.soY + 256);
    overlay->setFillColor(0, 0, 0);
    overlay->alpha = 0.8f;
    overlay->x = L.W / 2;
    overlay->y = L.H / 2;
    // The menu behind stays untouched, also while the buttons are not yet live.
    overlay->onTouch = [](eng::TouchEvent&) { return true; };
    overlay->onTap = [](eng::TapEvent&) { return true; };
    put("overlay", overlay);
    game_.pins.pin(overlay, [&L](eng::Rect& r) {
        r.width = L.W - 2 * L.soX + 256;
        r.height = L.H - 2 * L.soY + 256;
    });

    auto band = [&](const std::string& key, float h, eng::Color c) {
        auto r = group.make<eng::Rect>(wide, h);
        r->setFillColor(c.r, c.g, c.b);
        r->x = L.W / 2;
        r->y = L.H / 2;
        r->yScale = 0.1f;
        put(key, r);
        game_.pins.pin(r, [&L](eng::Rect& b) { b.width = L.W - 2 * L.soX + 256; });
        return r;
    };
    auto back = band("popupBG_back", 0.5f * L.H + 12, kGold);
    auto front = band("popupBG", 0.5f * L.H, {0, 0, 0, 1});

    const float wrap = L.W - 2 * kQuestionMargin;
    if (!arciform_) arciform_ = arciformFace(game_);
    const std::string qfont = promptFont(*arciform_, t.question);
    // Tall faces (Thai) with several lines would rise over the band's top: such a question is set smaller.
    float size = kQuestionSize;
    std::string lines;
    for (;; size -= 1) {
        auto widthOf = [&](const std::string& line) { return eng::Text(line, qfont, size).measuredWidth(); };
        lines = eng::breakUnspacedLines(t.question, wrap, widthOf);
        eng::Text trial(lines, qfont, size);
        trial.wrapWidth = wrap;
        if (size <= kQuestionMinSize || 0.38f * L.H - trial.measuredHeight() / 2 >= 0.25f * L.H) break;
    }
    auto question = group.make<eng::Text>(lines, qfont, size);
    question->wrapWidth = wrap;
    question->align = eng::TextAlign::Center;
    question->color = kGold;
    question->x = 0.5f * L.W;
    question->y = 0.38f * L.H;
    question->alpha = 0;
    put("ratetext", question);

    auto button = [&](const std::string& key, const char* label, float x) {
        auto g = group.make<eng::Group>();
        auto box = g->make<eng::RoundedRect>(kBoxW, kBoxH, kBoxRadius);
        box->setFillColor(kGold.r, kGold.g, kGold.b);
        box->name = key == "yes" ? "box1" : "box2";
        const std::string font = promptFont(*arciform_, label);
        auto text = g->make<eng::Text>(label, font, kLabelSize);
        // Long answers ("kyllä", "không", "いいえ") are set smaller so that they stay on the box.
        text->fontSize = answerLabelSize(labelWidth(*text), text->measuredHeight());
        text->align = eng::TextAlign::Center;
        text->color = {0.12f, 0.08f, 0.02f, 1};
        text->name = key + "label";
        g->xScale = g->yScale = kButtonScale;
        g->x = x;
        g->y = 0.6f * L.H;
        g->alpha = 0;
        put(key, g);
    };
    // Read from the right, the answers swap sides: "yes" comes second in the reading order everywhere.
    const bool mirrored = eng::startsRightToLeft(t.question);
    button("yes", t.yes, (mirrored ? 0.4f : 0.6f) * L.W);
    button("no", t.no, (mirrored ? 0.6f : 0.4f) * L.W);

    dialog_ = game_.openDialog("rating", scope_.guard([this] { closeratingpopup(); }));

    scope_.tween(*front, {{"yScale", 1}}, {.timeMs = 190, .delayMs = 5, .easing = ease::outQuad, .tag = kTag});
    scope_.tween(*back, {{"yScale", 1}},
                 {.timeMs = 190, .delayMs = 6, .easing = ease::outQuad, .tag = kTag, .onComplete = [this] { opened(); }});
}

void RatingPopup::opened() {
    for (const char* key : {"ratetext", "yes", "no"})
        if (auto o = get(key)) o->alpha = 1;
    for (const char* key : {"yes", "no"}) {
        auto o = get(key);
        if (!o) continue;
        o->onTouch = scope_.guard(true, [this, k = std::string(key)](eng::TouchEvent& ev) { return buttonTouch(k, ev); });
    }
}

bool RatingPopup::buttonTouch(const std::string& key, eng::TouchEvent& ev) {
    auto button = get(key);
    if (!button) return true;
    auto& router = game_.engine.touch;
    auto held = captured_.find(key);
    switch (ev.phase) {
        case eng::TouchPhase::Began:
            // A second finger on a button already held does not push it further down.
            if (held != captured_.end()) break;
            button->y += kPress;
            router.setFocus(button.get(), ev.id);
            captured_[key] = ev.id;
            break;
        case eng::TouchPhase::Moved:
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            if (held == captured_.end() || held->second != ev.id) break;
            button->y -= kPress;
            router.setFocus(nullptr, ev.id);
            captured_.erase(held);
            answer(key);
            break;
    }
    return true;
}

void RatingPopup::answer(const std::string& key) {
    // The popup stays up 20 ms after "yes": a second press meanwhile must not open the store again.
    if (answered_) return;
    answered_ = true;
    game_.dialogs.closing(dialog_);
    if (key == "no") {
        closeratingpopup();
        return;
    }
    scope_.after(2, [this] {
        auto overlay = get("overlay");
        if (!overlay || !overlay->parent()) return;
        if (!gate_) gate_ = std::make_shared<GrownUpGate>(game_);
        gate_->request(*overlay->parent(), game_.gameurl);
    });
    scope_.after(20, [this, showing = showing_] {
        if (showing_ == showing) closeratingpopup();
    });
}

void RatingPopup::closeratingpopup() {
    game_.engine.transitions.cancelTag(kTag);
    auto& router = game_.engine.touch;
    for (auto& [key, id] : captured_)
        if (auto b = get(key); b && router.focus(id) == b.get()) router.setFocus(nullptr, id);
    captured_.clear();
    for (const char* key : {"no", "yes", "ratetext", "popupBG", "popupBG_back", "overlay"})
        game_.removeObject(get(key).get());
    gfx_.clear();
    game_.dialogs.remove(dialog_);
    dialog_ = 0;
}

}  // namespace cw
