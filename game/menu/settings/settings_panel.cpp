/*
 * Builds the main menu's settings panel and gives its buttons their actions: sound on and off,
 * star reset, rating, the gear and cross that open and close it, and the reply to a tap on a
 * locked tile. installSettingsPanel() creates the images and one shared Panel, and stores closures
 * in the menu that keep this Panel alive. A tap then runs a Panel method, which starts a tween,
 * sound or alert and finishes in a callback bound to the scope. While the panel fades, busy is set
 * and buttonsactive is 0; the end of the fade puts both back.
 */
#include "game/menu/settings/settings_panel.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/audio/audio.h"
#include "game/menu/menu_extras.h"
#include "game/menu/menu_scene.h"
#include "game/shell/images.h"
#include "game/shell/language_image.h"
#include "game/shell/languages.h"
#include "game/shell/scene_scope.h"

namespace cw {

namespace ease = eng::easing;

namespace {

// Music and clicks have separate channels, so rate() can stop a click without touching the music.
constexpr int kMusicChannel = 1, kClickChannel = 6;
// Tile numbers count from 1 and both ends belong to the range; the lists count from 0, so these
// are entries 8 to 11.
constexpr int kFirstBonusTile = 9, kLastBonusTile = 12;

// The languages with texts of their own, in the order they are looked up; the rest get English.
constexpr std::array<const char*, 23> kLanguages{"de", "fr", "es", "pt", "zh", "da", "fi", "it",
                                                 "ja", "ko", "nl", "no", "ro", "ru", "sv", "th",
                                                 "cs", "tr", "vi", "zh-Hant", "pl", "ar", "en"};

// A row carries no language code, only its position: counting from 0, "nl" is entry 10 of
// kLanguages and row 10 here is the Dutch one. A new language goes in at the same position in the
// code list and in both text tables.
const ResetTexts kResetTexts[] = {
    {"Sterne zurücksetzen?", "Willst Du wirklich alle Sterne auf NULL zurücksetzen?", "NEIN!", "Ja"},
    {"Effacer les étoiles ?", "Veux-tu vraiment remettre le compteur d'étoiles à zéro ?", "NON !", "Oui"},
    {"¿Borrar estrellas?", "¿De verdad quieres poner el contador de estrellas a cero?", "¡NO!", "Sí"},
    {"Apagar estrelas?", "Queres mesmo pôr o contador de estrelas a zero?", "NÃO!", "Sim"},
    {"删除星星？", "你真的要把星星数清零吗？", "不！", "是"},
    {"Slet stjerner?", "Vil du virkelig sætte stjernetælleren tilbage til nul?", "NEJ!", "Ja"},
    {"Poista tähdet?", "Haluatko varmasti nollata tähtilaskurin?", "EI!", "Kyllä"},
    {"Cancellare le stelle?", "Vuoi davvero azzerare il contatore delle stelle?", "NO!", "Sì"},
    {"星を消しますか？", "本当に星の数をゼロに戻しますか？", "いいえ！", "はい"},
    {"별을 삭제할까요?", "정말 별 개수를 0으로 되돌릴까요?", "아니요!", "네"},
    {"Sterren wissen?", "Wil je echt de sterrenteller op nul zetten?", "NEE!", "Ja"},
    {"Slette stjerner?", "Vil du virkelig sette stjernetelleren tilbake til null?", "NEI!", "Ja"},
    {"Ștergi stelele?", "Chiar vrei să resetezi contorul de stele la zero?", "NU!", "Da"},
    {"Удалить звёзды?", "Ты правда хочешь обнулить счётчик звёзд?", "НЕТ!", "Да"},
    {"Radera stjärnor?", "Vill du verkligen nollställa stjärnräknaren?", "NEJ!", "Ja"},
    {"ลบดาว?", "คุณต้องการรีเซ็ตจำนวนดาวเป็นศูนย์จริงหรือ?", "ไม่!", "ใช่"},
    {"Smazat hvězdy?", "Opravdu chceš vynulovat počítadlo hvězd?", "NE!", "Ano"},
    {"Yıldızlar silinsin mi?", "Yıldız sayacını gerçekten sıfırlamak istiyor musun?", "HAYIR!", "Evet"},
    {"Xóa sao?", "Bạn thật sự muốn đặt lại bộ đếm sao về không?", "KHÔNG!", "Có"},
    {"刪除星星？", "你真的要把星星數歸零嗎？", "不！", "是"},
    {"Usunąć gwiazdki?", "Czy na pewno chcesz wyzerować licznik gwiazdek?", "NIE!", "Tak"},
    {"حذف النجوم؟", "هل تريد حقًا إعادة عدّاد النجوم إلى الصفر؟", "لا!", "نعم"},
    {"Delete stars?", "Do you really want to set the star counter back to zero?", "NO!", "Yes"},
};

// Same row order as kLanguages: "pl" is entry 20, and so is the Polish row.
const LockTexts kLockTexts[] = {
    {"Nicht genug Sterne!", "Du brauchst mehr Sterne, um diesen Bonus Level freizuschalten!", "O.k."},
    {"Pas assez d'étoiles !", "Il te faut plus d'étoiles pour débloquer ce niveau bonus !", "OK"},
    {"¡No hay suficientes estrellas!", "¡Necesitas más estrellas para desbloquear este nivel extra!", "Vale"},
    {"Estrelas insuficientes!", "Precisas de mais estrelas para desbloquear este nível bónus!", "OK"},
    {"星星不够！", "你需要更多星星来解锁这个奖励关卡！", "好"},
    {"Ikke nok stjerner!", "Du skal bruge flere stjerner for at låse denne bonusbane op!", "OK"},
    {"Ei tarpeeksi tähtiä!", "Tarvitset lisää tähtiä avataksesi tämän bonustason!", "OK"},
    {"Non hai abbastanza stelle!", "Ti servono più stelle per sbloccare questo livello bonus!", "OK"},
    {"星が足りません！", "このボーナスレベルを開けるには、もっと星が必要です！", "OK"},
    {"별이 부족해요!", "이 보너스 레벨을 열려면 별이 더 필요해요!", "확인"},
    {"Niet genoeg sterren!", "Je hebt meer sterren nodig om dit bonusniveau te openen!", "Oké"},
    {"Ikke nok stjerner!", "Du trenger flere stjerner for å låse opp dette bonusnivået!", "OK"},
    {"Nu ai destule stele!", "Ai nevoie de mai multe stele ca să deblochezi acest nivel bonus!", "OK"},
    {"Недостаточно звёзд!", "Тебе нужно больше звёзд, чтобы открыть этот бонусный уровень!", "OK"},
    {"Inte tillräckligt med stjärnor!", "Du behöver fler stjärnor för att låsa upp den här bonusbanan!",
     "OK"},
    {"ดาวไม่พอ!", "คุณต้องมีดาวมากกว่านี้เพื่อปลดล็อกด่านโบนัสนี้!", "ตกลง"},
    {"Málo hvězd!", "Potřebuješ víc hvězd, abys odemkl tento bonusový level!", "OK"},
    {"Yeterli yıldız yok!", "Bu bonus bölümü açmak için daha fazla yıldız toplamalısın!", "Tamam"},
    {"Không đủ sao!", "Bạn cần thêm sao để mở khóa màn thưởng này!", "OK"},
    {"星星不夠！", "你需要更多星星來解鎖這個獎勵關卡！", "好"},
    {"Za mało gwiazdek!", "Potrzebujesz więcej gwiazdek, aby odblokować ten poziom bonusowy!", "OK"},
    {"النجوم غير كافية!", "تحتاج إلى نجوم أكثر لفتح هذا المستوى الإضافي!", "حسنًا"},
    {"Not enough stars!", "You need to collect more stars to unlock this level!", "O.k."},
};


// The panel's own state; the menu's button actions hold it, callbacks only look at it.
struct Panel {
    MainMenuScene& menu;
    // Must stay declared before scope, whose initializer reads it. Members are set up in the order
    // they are declared, and scope, being last, is destroyed first.
    Game& game;
    bool busy = false;  // set while the panel fades in or out
    DialogStack::Id dialog = 0;    // the panel's entry on the dialog stack while it is open or closing
    bool closeWhenOpened = false;  // the back key came while it was still fading in

    // Its tweens and timers, and the alerts', dialog's and sound's callbacks, reach it only while it lives.
    SceneScope scope{game.engine, game.timerStash, game.transitionStash};

    explicit Panel(MainMenuScene& m) : menu(m), game(m.game) {}
    eng::Group* group() const { return menu.data.group("settings"); }
    // Alpha decides, not isVisible: the panel counts as open from the first step of the fade in
    // until the fade out has reached 0.
    bool isOpen() const {
        auto* g = group();
        return g && g->alpha != 0;
    }

    // Opens or closes depending on the current alpha, so the gear and the cross can share it. It
    // starts a 300 ms fade and returns; opened() or closed() does the rest. A call during a fade
    // is dropped, which keeps two tweens from pulling at the same alpha.
    void toggleSettings() {
        if (busy) return;
        auto* panel = group();
        if (!panel) return;
        // Set only once the group is known to exist: the end of the fade is what clears it, so
        // setting it before the return above would block the panel for good.
        busy = true;
        menu.playClick();
        game.state.buttonsactive = 0;
        if (panel->alpha == 0) {
            panel->isVisible = true;
            game.state.returnTo = "mainmenu";
            // Registered as the fade starts, not when it ends, so the back key already reaches
            // closeByKey() while the panel is coming in.
            dialog = game.openDialog("settings", scope.guard([this] { closeByKey(); }));
            scope.tween(*panel, {{"alpha", 1}}, {.timeMs = 300, .easing = ease::inQuad, .onComplete = [this] { opened(); }});
        } else {
            // The stack learns now that this entry is on its way out; the entry itself stays until
            // closed() removes it.
            game.dialogs.closing(dialog);
            scope.tween(*panel, {{"alpha", 0}}, {.timeMs = 300, .easing = ease::inQuad, .onComplete = [this] { closed(); }});
        }
    }

    void opened() {
        game.state.buttonsactive = 1;
        busy = false;
        // busy has to be false by now, or toggleSettings() would return at once and the remembered
        // close would be lost. The flag is cleared before the call so that the next opening does
        // not close itself.
        if (closeWhenOpened) {
            closeWhenOpened = false;
            toggleSettings();
        }
    }

    // Runs when the fade out has reached 0. Only now is the group hidden and its dialog entry
    // dropped, and returnTo loses the "mainmenu" that opening gave it.
    void closed() {
        if (auto* g = group()) g->isVisible = false;
        game.state.buttonsactive = 1;
        busy = false;
        game.state.returnTo = "nil";
        game.dialogs.remove(dialog);
        dialog = 0;
    }

    // The back key: closes the panel, or right after it has faded in if it is still opening.
    void closeByKey() {
        // toggleSettings() would drop a call made during the fade, so the wish is kept here and
        // opened() carries it out.
        if (busy) closeWhenOpened = true;
        else if (isOpen()) toggleSettings();
    }

    // The tapped button's name decides: "soundon" gives volume 1 and musicon 1, another name gives
    // 0 for both. Without an audio service the choice is still recorded and shown.
    void setMusic(const std::string& name) {
        const bool on = name == "soundon";
        if (auto* audio = game.services.audio) audio->setVolume(on ? 1.f : 0.f, kMusicChannel);
        game.state.musicon = on ? 1 : 0;
        auto ring = menu.data.get("animsel2");
        auto target = menu.data.get(on ? "btn_soundon" : "btn_soundoff");
        auto openGate = [this] { game.state.buttonsactive = 1; };
        // With nothing to slide there is no onComplete to wait for, so the buttons are released
        // here.
        if (!ring || !target) {
            openGate();
            return;
        }
        // Only x moves, because both sound buttons stand at the same height.
        scope.tween(*ring, {{"x", target->x}}, {.timeMs = 300, .easing = ease::linear, .onComplete = openGate});
    }

    // Asks before anything is erased; confirmReset() runs only from the alert's answer. Without an
    // alert service nothing is reset and the buttons are released at once.
    void resetStars() {
        menu.playClick();
        if (!game.services.alerts) {
            game.state.buttonsactive = 1;
            return;
        }
        const ResetTexts& t = resetTexts(game.textlanguage);
        // t refers to a row of a static table, so the captured reference still holds when the
        // alert opens after this method has returned.
        openAlert([this, &t] {
            // A cancel (the back key) declines, like the first button.
            game.showAlert("resetquestion", t.title, t.message, {t.no, t.yes},
                           scope.guard([this](const eng::AlertEvent& ev) {
                               // Alert buttons count from 1 in the order they were passed, so with
                               // {no, yes} index 2 is yes.
                               if (ev.action == "clicked" && ev.index == 2) confirmReset();
                           }));
            game.state.buttonsactive = 1;
        });
    }

    // The finger that asked for an alert is still lifting: the router would hand its tap to the
    // alert's button under it. The alert opens on the next frame instead.
    void openAlert(std::function<void()> open) { scope.after(1, std::move(open)); }

    void confirmReset() {
        game.state.starcounter = 0;
        // Tile 9 is entry 8 and tile 12 is entry 11. A tile without a level image keeps its lock
        // as it was.
        for (int i = kFirstBonusTile; i <= kLastBonusTile; ++i)
            if (menu.data.levelimages.at(static_cast<size_t>(i - 1)))
                menu.data.bonuslock.at(static_cast<size_t>(i - 1)) = true;
        // Comes after the counter is zeroed and before the panel is raised, so the panel ends up
        // in front of whatever this call puts on the screen.
        menu.printStars();
        if (auto* panel = group()) panel->toFront();
        game.writeStarFile(0);
    }

    // Opens the rating popup when the click has finished sounding, or at once when there is no
    // audio service or the click is not loaded.
    void rate() {
        auto* audio = game.services.audio;
        // Frees the channel of an earlier click for the one whose end opens the popup.
        if (audio) audio->stop(kClickChannel);
        game.state.returnTo = "mainmenu";
        auto open = scope.guard([this] {
            if (menu.prompts.showratingpopup) menu.prompts.showratingpopup(menu.view());
            game.state.buttonsactive = 1;
        });
        if (!audio || !menu.data.loaded("click")) {
            open();
            return;
        }
        eng::PlayOptions o;
        o.channel = kClickChannel;
        // The bool is ignored: whatever it reports, the popup opens and the buttons come back.
        o.onComplete = [open](bool) { open(); };
        menu.data.soundplay["click"] = audio->play(menu.data.sounds["click"], o);
    }

    // A locked tile was tapped: point the child to the stars.
    void lockedTile() {
        auto arrow = menu.data.get("helparrow");
        if (arrow) {
            arrow->toFront();
            arrow->isVisible = true;
        }
        if (!game.services.alerts) return;
        const LockTexts& t = lockTexts(game.textlanguage);
        openAlert([this, &t] {
            // The event is not looked at: with a single button, a tap on it and a cancel lead to
            // the same end.
            game.showAlert("lockalert", t.title, t.message, {t.ok}, scope.guard([this](const eng::AlertEvent&) {
                               game.state.buttonsactive = 1;
                               // No wash was started: the back key is the menu's own again.
                               game.state.returnTo = "nil";
                               if (auto a = menu.data.get("helparrow")) a->isVisible = false;
                           }));
        });
    }

    // Turns o from `from` by `turn` degrees over ms, then starts over from `from`, without end.
    void spin(const eng::Ref<eng::DisplayObject>& ref, float from, float turn, double ms) {
        // The ref does not keep the object alive. It is locked anew for each lap, so the spinning
        // ends by itself once the object is gone.
        auto o = ref.lock();
        if (!o) return;
        // The end of one lap starts the next. Jumping back to `from` cannot be seen after a full
        // circle, and it keeps the angle from growing: the gear's decoration runs from 22 to -338,
        // then starts at 22 again.
        scope.tween(*o, {{"rotation", o->rotation + turn}}, {.timeMs = ms, .onComplete = [this, ref, from, turn, ms] {
                        auto obj = ref.lock();
                        if (!obj) return;
                        obj->rotation = from;
                        spin(ref, from, turn, ms);
                    }});
    }

    // One half of an endless two second swing: going out, the arrow narrows to 0.8 and moves 16 to
    // the right, and the next call brings it back. It runs on while the arrow is hidden, so
    // lockedTile() only has to show it.
    void pulse(bool out) {
        auto arrow = menu.data.get("helparrow");
        if (!arrow) return;
        // Worked out anew for each half swing, so a changed layout is picked up within a second.
        // With W 480 and soX -44 it is 384 + 44 = 428.
        const float home = game.layout.W * 0.8f - game.layout.soX;
        scope.tween(*arrow, {{"xScale", out ? 0.8f : 1.f}, {"x", home + (out ? 16.f : 0.f)}},
                    {.timeMs = 1000, .easing = ease::inOutQuad, .onComplete = [this, out] { pulse(!out); }});
    }
};

}  // namespace

const ResetTexts& resetTexts(const std::string& language) {
    return textsFor(kLanguages, kResetTexts, language);
}
const LockTexts& lockTexts(const std::string& language) {
    return textsFor(kLanguages, kLockTexts, language);
}

void installSettingsPanel(MainMenuScene& menu) {
    Game& g = menu.game;
    auto& d = menu.data;
    const auto& L = g.layout;
    auto local = [&g](const std::string& base) {
        return languageImage(g.engine.stage.images(), "images/settings/" + base, g.textlanguage);
    };
    auto panel = std::make_shared<Panel>(menu);

    // The gear and its decoration stand behind the arrows in gui; the help arrow in front of them.
    if (auto* gui = d.group("gui")) {
        // Asked again for each insert, because an insert shifts the arrow. With btn_left at index
        // 3, the decoration goes in at 3 and pushes the arrow to 4; the gear then goes in at 4,
        // between the two. Without btn_left they go to the end.
        auto at = [gui, &d] {
            auto left = d.get("btn_left");
            const int i = left ? gui->indexOf(left.get()) : -1;
            return i < 0 ? gui->children().size() : static_cast<size_t>(i);
        };
        const std::string gear = "images/mainmenu/btn_settings.png";
        auto deco = std::make_shared<eng::Image>(gear, 32, 32);
        deco->x = L.soX + 14;
        deco->y = L.soY - 2;
        deco->rotation = 22;
        deco->alpha = 0;
        gui->insertAt(at(), deco);
        d.gfx["settingsgfx"] = deco;
        g.pins.pin(deco, [&L](eng::Image& o) {
            o.x = L.soX + 14;
            o.y = L.soY - 2;
        });
        auto btn = std::make_shared<eng::Image>(gear, 32, 32);
        btn->x = L.soX + 32;
        btn->y = L.soY + 16;
        // The panel's cross has this name too: both run the same action, and the panel's alpha
        // decides what it does.
        btn->name = "cancelpopup";
        btn->alpha = 0;
        gui->insertAt(at(), btn);
        d.gfx["btn_settings"] = btn;
        g.pins.pin(btn, [&L](eng::Image& o) {
            o.x = L.soX + 32;
            o.y = L.soY + 16;
        });

        auto arrow = imageAt(*gui, "images/mainmenu/helparrow.png", 64, 32, L.W * 0.8f - L.soX, L.soY + 17);
        arrow->isVisible = false;
        d.gfx["helparrow"] = arrow;
        // Its pulse goes out from and back to its place of the moment: only its height is pinned here.
        g.pins.pin(arrow, [&L](eng::Image& o) { o.y = L.soY + 17; });
    }

    if (auto* s = d.group("settings")) {
        // Reaches past the layout area to the screen's edges: with W 480 and soX -44 the width is
        // 480 + 88 = 568.
        auto bg = s->make<eng::Rect>(L.W - 2 * L.soX, L.H - 2 * L.soY);
        bg->x = L.W / 2;
        bg->y = L.H / 2;
        bg->setFillColor(1, 1, 1);
        bg->alpha = 0.5f;
        d.gfx["settingsbg"] = bg;
        g.pins.pin(bg, [&L](eng::Rect& r) {
            r.width = L.W - 2 * L.soX;
            r.height = L.H - 2 * L.soY;
        });
        d.gfx["settingspopup"] = imageAt(*s, local("popup"), 317, 268, L.W / 2, L.H / 2);
        // key is for finding the image later, name picks the entry in buttonActions. setMusic()
        // relies on both: "soundon" as the choice, "btn_soundon" as the place the ring slides to.
        auto button = [&](const std::string& key, const std::string& file, const std::string& name, float w,
                          float h, float x, float y) {
            auto b = imageAt(*s, file, w, h, x, y);
            b->name = name;
            d.gfx[key] = b;
            return b;
        };
        // Read from the right (Arabic), each row starts on the right: "on" before "off", reset before rate.
        auto across = [&L, rtl = readsRightToLeft(g.textlanguage)](float share) {
            // Mirrored for right-to-left reading: 0.42 becomes 0.58, so "on" and "off" change
            // places. The language is read once, when the panel is built.
            return L.W * (rtl ? 1 - share : share);
        };
        auto on = button("btn_soundon", local("soundon"), "soundon", 64, 64, across(0.42f), L.H * 0.58f - 64);
        auto off =
            button("btn_soundoff", local("soundoff"), "soundoff", 64, 64, across(0.58f), L.H * 0.58f - 64);
        button("rate", local("rate"), "rate", 128, 64, across(0.65f), L.H * 0.785f - 48);
        button("btn_setbackstar", local("setstartozero"), "setstarback", 128, 64, across(0.35f),
               L.H * 0.785f - 48);
        auto& at = g.state.musicon == 1 ? on : off;
        auto ring = imageAt(*s, "images/settings/selection2.png", 128, 128, at->x, at->y);
        ring->xScale = ring->yScale = 0.6f;
        ring->blendMode = eng::BlendMode::Multiply;
        d.gfx["animsel2"] = ring;
        // On the popup's top-right corner, but never above the top edge of the screen.
        auto close = button("settingscancel", "images/settings/cancel.png", "cancelpopup", 40, 40, L.W * 0.795f,
                            L.H * 0.12f - 32);
        // With H 320 the first value is 38.4 - 32 = 6.4; with soY 0 the limit of 24 wins, which
        // leaves 4 above the 40 high cross.
        g.pins.pin(close, [&L](eng::Image& o) { o.y = std::max(L.H * 0.12f - 32, L.soY + 24); });
    }

    // The gear and its decoration turn in opposite directions at 10 degrees a second. The start
    // angle passed here has to match the rotation the image already has, or it would jump after
    // the first lap.
    panel->spin(d.gfx["btn_settings"], 0, 360, 36000);
    panel->spin(d.gfx["settingsgfx"], 22, -360, 36000);
    panel->spin(d.gfx["animsel2"], 0, 360, 600);
    panel->pulse(true);

    // From here on the stored closures keep the Panel alive. When the last of them is replaced or
    // cleared, the Panel goes and its scope with it.
    menu.buttonActions["cancelpopup"] = [panel](eng::DisplayObject&) { panel->toggleSettings(); };
    for (const char* name : {"soundon", "soundoff"})
        menu.buttonActions[name] = [panel](eng::DisplayObject& b) {
            panel->menu.playClick();
            panel->setMusic(b.name);
        };
    menu.buttonActions["setstarback"] = [panel](eng::DisplayObject&) { panel->resetStars(); };
    menu.buttonActions["rate"] = [panel](eng::DisplayObject&) { panel->rate(); };
    menu.onLockedTile = [panel](int) { panel->lockedTile(); };
}

}  // namespace cw
