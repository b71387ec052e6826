/*
 * Puts a gate in front of a web page, which then opens only after a button has been held down for
 * the full time. request() opens the page directly when the parental gate is off; otherwise it
 * builds the gate's shapes in the caller's group and keeps url_ for later. holdTouch() starts and
 * cancels the tween that fills the button, and its completion runs passed(), which closes the gate
 * and opens the page. The cross, the backdrop, the dialog stack's callback and a new request lead
 * to close(), which forgets url_.
 */
#include "game/prompts/grown_up_gate.h"

#include <array>

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/platform/pages.h"
#include "game/prompts/prompt_font.h"
#include "game/shell/game.h"
#include "game/shell/languages.h"

namespace cw {
namespace {

// Entry i is the language of row i in kTexts. The order is this gate's own and differs from the
// settings panel's: counting from 0, Dutch is 5 here and 10 there.
constexpr std::array<const char*, 23> kLanguages{"de", "fr", "es", "it", "no", "nl", "da", "sv",
                                                 "fi", "ru", "pt", "tr", "ja", "zh", "ko", "pl",
                                                 "cs", "vi", "ro", "th", "zh-Hant", "ar", "en"};

const GateTexts kTexts[] = {
    {"Für Erwachsene:\nhalte die Taste drei Sekunden lang gedrückt", "halten"},
    {"Pour les adultes :\nmaintenez le bouton appuyé trois secondes", "maintenir"},
    {"Para adultos:\nmantén pulsado el botón tres segundos", "mantener"},
    {"Per gli adulti:\ntieni premuto il pulsante per tre secondi", "tieni"},
    {"For voksne:\nhold knappen inne i tre sekunder", "hold"},
    {"Voor volwassenen:\nhoud de knop drie seconden ingedrukt", "houden"},
    {"For voksne:\nhold knappen nede i tre sekunder", "hold"},
    {"För vuxna:\nhåll knappen nedtryckt i tre sekunder", "håll"},
    {"Aikuisille:\npidä painiketta painettuna kolme sekuntia", "pidä"},
    {"Для взрослых:\nудерживайте кнопку три секунды", "держать"},
    {"Para adultos:\nmantenha o botão premido durante três segundos", "manter"},
    {"Yetişkinler için:\ndüğmeyi üç saniye basılı tutun", "basılı tut"},
    {"保護者の方へ\nボタンを3秒間押し続けてください", "長押し"},
    {"家长专用\n请按住按钮三秒钟", "按住"},
    {"보호자용\n버튼을 3초 동안 누르고 계세요", "누르기"},
    {"Dla dorosłych:\nprzytrzymaj przycisk przez trzy sekundy", "trzymaj"},
    {"Pro dospělé:\npodržte tlačítko tři sekundy", "podržet"},
    {"Dành cho người lớn:\nhãy giữ nút trong ba giây", "giữ"},
    {"Pentru adulți:\nțineți apăsat butonul trei secunde", "țineți"},
    {"สำหรับผู้ใหญ่\nกดปุ่มค้างไว้สามวินาที", "กดค้าง"},
    {"家長專用\n請按住按鈕三秒鐘", "按住"},
    {"للكبار:\nاضغط على الزر باستمرار لمدة ثلاث ثوانٍ", "اضغط"},
    {"For grown-ups:\nhold the button for three seconds", "hold"},
};
// Compares the counts only; two rows in the wrong order would still compile.
static_assert(std::size(kTexts) == kLanguages.size());

constexpr eng::Color kGold{1, 0.8f, 0.1f, 1};
constexpr float kPanelW = 300, kPanelH = 170;
constexpr float kHoldW = 150, kHoldH = 44, kHoldRadius = 10;
constexpr eng::Color kInk{0.12f, 0.12f, 0.2f, 1};

}  // namespace

const GateTexts& gateTexts(const std::string& language) {
    return textsFor(kLanguages, kTexts, language);
}

GrownUpGate::GrownUpGate(Game& game) : game_(game), scope_(game.engine, game.timerStash, game.transitionStash) {}

// gfx_ does not keep the shapes alive, so a key that was never stored and a shape already gone
// both give null.
std::shared_ptr<eng::DisplayObject> GrownUpGate::get(const std::string& key) const {
    auto it = gfx_.find(key);
    return it == gfx_.end() ? nullptr : it->second.lock();
}

// The backdrop stands for the whole gate, so there is no separate flag to keep in step with the
// shapes.
bool GrownUpGate::isOpen() const { return static_cast<bool>(get("gatebg")); }

void GrownUpGate::request(eng::Group& group, const std::string& url) {
    if (!game_.services.settings.parentalGate) {
        if (game_.services.pages && !url.empty()) game_.services.pages->open(url);
        return;
    }
    // Takes down a gate that is still up, so there are never two sets of shapes. url_ is set after
    // this, because close() clears it.
    close();
    url_ = url;
    const auto& L = game_.layout;
    const GateTexts& t = gateTexts(game_.textlanguage);
    if (!arciform_) arciform_ = arciformFace(game_);
    auto put = [this](const std::string& key, std::shared_ptr<eng::DisplayObject> o) {
        o->name = key;
        gfx_[key] = o;
    };

    // 256 larger than the screen each way; being centred, it reaches 128 past each edge.
    auto bg = group.make<eng::Rect>(L.W - 2 * L.soX + 256, L.H - 2 * L.soY + 256);
    bg->setFillColor(0, 0, 0);
    bg->alpha = 0.7f;
    bg->x = L.W / 2;
    bg->y = L.H / 2;
    // A touch beside the panel is a child's: it leaves the gate, as the cross does.
    bg->onTouch = scope_.guard(true, [this](eng::TouchEvent& ev) {
        // Waits for the finger to lift: closing on Began would take the backdrop away while the
        // finger is still down.
        if (ev.phase == eng::TouchPhase::Ended) close();
        return true;
    });
    bg->onTap = [](eng::TapEvent&) { return true; };
    put("gatebg", bg);
    game_.pins.pin(bg, [&L](eng::Rect& r) {
        r.width = L.W - 2 * L.soX + 256;
        r.height = L.H - 2 * L.soY + 256;
    });

    auto panel = group.make<eng::RoundedRect>(kPanelW, kPanelH, 14);
    panel->setFillColor(0.1f, 0.1f, 0.16f);
    panel->strokeColor = kGold;
    panel->strokeWidth = 4;
    panel->x = L.W / 2;
    panel->y = L.H / 2;
    // Takes the touches on the panel itself, which would otherwise fall through to the backdrop
    // and close the gate.
    panel->onTouch = [](eng::TouchEvent&) { return true; };
    put("gatepanel", panel);

    const std::string font = promptFont(*arciform_, t.ask);
    auto text = group.make<eng::Text>(t.ask, font, 16.0f);
    text->wrapWidth = kPanelW - 24;
    text->align = eng::TextAlign::Center;
    text->color = kGold;
    text->x = L.W / 2;
    text->y = L.H / 2 - 40;
    put("gatetext", text);

    auto hold = group.make<eng::RoundedRect>(kHoldW, kHoldH, kHoldRadius);
    // Light under dark letters: the label reads the same on the bare button and on the gold that fills it.
    hold->setFillColor(0.86f, 0.88f, 0.93f);
    hold->strokeColor = kGold;
    hold->strokeWidth = 2;
    hold->x = L.W / 2;
    hold->y = L.H / 2 + 35;
    hold->onTouch = scope_.guard(true, [this](eng::TouchEvent& ev) { return holdTouch(ev); });
    put("gatehold", hold);
    // The fill grows from the left edge as the hold goes on, in the button's own rounded shape.
    auto fill = group.make<eng::RoundedRect>(0, kHoldH, kHoldRadius);
    fill->setFillColor(kGold.r, kGold.g, kGold.b);
    fill->anchorX = 0;
    // With its anchor on the left, a growing width moves only the right edge: with W 480 it starts
    // at 165 and ends at 315. It is made after the button and before the label, so the gold covers
    // the one and stays under the other.
    fill->x = L.W / 2 - kHoldW / 2;
    fill->y = hold->y;
    put("gatefill", fill);
    const std::string hfont = promptFont(*arciform_, t.hold);
    auto label = group.make<eng::Text>(t.hold, hfont, 22.0f);
    label->align = eng::TextAlign::Center;
    label->color = kInk;
    label->x = hold->x;
    label->y = hold->y;
    put("gatelabel", label);

    auto cancel = group.make<eng::Circle>(16);
    cancel->setFillColor(0.8f, 0.2f, 0.2f);
    cancel->x = L.W / 2 + kPanelW / 2 - 6;
    cancel->y = L.H / 2 - kPanelH / 2 + 6;
    cancel->onTouch = scope_.guard(true, [this](eng::TouchEvent& ev) {
        if (ev.phase == eng::TouchPhase::Ended) close();
        return true;
    });
    put("gatecancel", cancel);
    // The cross in a face that has it (the Arabic face has no "×").
    auto cross = group.make<eng::Text>("×", promptFont(*arciform_, "×"), 26.0f);
    cross->align = eng::TextAlign::Center;
    cross->x = cancel->x;
    cross->y = cancel->y;
    put("gatecross", cross);

    dialog_ = game_.openDialog("grownupgate", scope_.guard([this] { close(); }));
}

// One finger at a time runs the hold. holding_ keeps its id, so a second finger's Began, or the
// end of a touch that is not the holding one, changes nothing.
bool GrownUpGate::holdTouch(eng::TouchEvent& ev) {
    auto hold = get("gatehold");
    auto fill = get("gatefill");
    if (!hold || !fill) return true;
    auto& router = game_.engine.touch;
    switch (ev.phase) {
        case eng::TouchPhase::Began:
            if (holding_) break;
            holding_ = ev.id;
            // With the focus on the button, a finger that slides off still reports its end here;
            // without it the fill could run on after the finger has lifted.
            router.setFocus(hold.get(), ev.id);
            scope_.tween(*fill, {{"width", kHoldW}}, {.timeMs = kHoldMs, .tag = kTag, .onComplete = [this] { passed(); }});
            break;
        case eng::TouchPhase::Moved:
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            if (holding_ != ev.id) break;
            // Let go too soon: the count starts again.
            router.setFocus(nullptr, ev.id);
            holding_.reset();
            game_.engine.transitions.cancelTag(kTag);
            // Set back after the tween is cancelled, which would otherwise go on writing the
            // width. The cast holds because request() makes "gatefill" a RoundedRect.
            static_cast<eng::RoundedRect&>(*fill).width = 0;
            break;
    }
    return true;
}

void GrownUpGate::passed() {
    // Copied first, since close() clears url_.
    const std::string url = url_;
    close();
    if (game_.services.pages && !url.empty()) game_.services.pages->open(url);
}

// Also runs with no gate up, as request() calls it before building one, so each step has to bear
// missing shapes, no holding finger and no dialog.
void GrownUpGate::close() {
    // Stops the fill first, so that passed() cannot fire for a gate being taken down.
    game_.engine.transitions.cancelTag(kTag);
    if (holding_) {
        // Gives the focus back only if the button still has it; another object may have taken this
        // finger since.
        if (auto h = get("gatehold"); h && game_.engine.touch.focus(*holding_) == h.get())
            game_.engine.touch.setFocus(nullptr, *holding_);
        holding_.reset();
    }
    // From front to back, the reverse of the order they were made in. gfx_ is cleared only
    // afterwards, because get() needs its entries.
    for (const char* key : {"gatecross", "gatecancel", "gatelabel", "gatefill", "gatehold", "gatetext", "gatepanel",
                            "gatebg"})
        game_.removeObject(get(key).get());
    gfx_.clear();
    url_.clear();
    if (dialog_) game_.dialogs.remove(dialog_);
    dialog_ = 0;
}

}  // namespace cw
