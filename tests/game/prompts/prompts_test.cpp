#include <set>
#include <vector>

#include "engine/display/text.h"
#include "engine/platform/fonts.h"
#include "engine/platform/pages.h"
#include "engine/platform/settings.h"
#include "game/prompts/grown_up_gate.h"
#include "game/prompts/menu_prompts.h"
#include "game/prompts/promo_badge.h"
#include "game/prompts/rating_popup.h"
#include "tests/game/menu/menu_fixture.h"

namespace cw::test {
namespace {

using nlohmann::json;

constexpr float kYesX = 480 * 0.6f, kNoX = 480 * 0.4f, kButtonY = 320 * 0.6f;
const std::string kStore = "https://play.google.com/store/apps/details?id=com.example.carwash";

// The menu with the shipped store pages, opened as a scripted run does (into the trace only). The
// trace tells which pages opened, which sounds played and when the menu was shown.
class PromptsTest : public MenuTest {
protected:
    // The grown-up gate is off unless a test is about it: the pages open at the touch, as they did.
    void start(const std::string& lang = "en", bool gate = false) {
        boot("7\n", 960, 640, lang);
        auto s = eng::PlatformSettings::load(std::string(CARWASH_SOURCE_DIR) + "/assets/settings/platform.json");
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->parentalGate);  // shipped on
        s->parentalGate = gate;
        game->services.settings = *s;
        game->gameurl = s->page("gameurl");
        pages = std::make_unique<eng::Pages>(s->allowedPages(), true, &engine.trace);
        game->services.pages = pages.get();
        engine.trace.setListener([this](const json& e) {
            const std::string ev = e["event"];
            if (ev == "url.open") opened.push_back(e["url"]);
            if (ev == "sound.play") played.push_back({e["t"].get<double>(), e["sound"].get<std::string>()});
            if (ev == "scene.show" && e["scene"] == "mainmenu") shown[e["phase"].get<std::string>()] = e["t"];
            if (ev == "scene.hide" && e["scene"] == "mainmenu") ++hides;
        });
    }
    void TearDown() override {
        engine.trace.setListener(nullptr);
        // A callback that reached a removed object would have been caught and counted here.
        EXPECT_EQ(engine.errors.count(), 0);
        if (game) game->services.pages = nullptr;
        MenuTest::TearDown();
        pages.reset();
    }

    // Through the curtain into a new build of the menu, up to its show "did" (curtain still closed).
    void revisit() {
        shown.clear();
        game->blendinLoadingScreen("mainmenu");
        for (int i = 0; i < 600 && !shown.count("did"); ++i) frame();
        ASSERT_TRUE(shown.count("did"));
    }

    // The named object anywhere in the menu's view; null if none, and a failure if more than one.
    eng::DisplayObject* find(const std::string& name) {
        std::vector<eng::DisplayObject*> hits;
        std::function<void(eng::DisplayObject&)> walk = [&](eng::DisplayObject& o) {
            if (o.name == name) hits.push_back(&o);
            if (o.kind() == eng::Kind::Group)
                for (auto& c : static_cast<eng::Group&>(o).children()) walk(*c);
        };
        walk(menu()->view());
        EXPECT_LE(hits.size(), 1u) << name;
        return hits.empty() ? nullptr : hits.front();
    }
    bool gateOpen() { return find("gatebg") != nullptr; }
    bool popupOpen() { return menu()->dumpMenu()["ratingOpen"].get<bool>(); }
    bool slotFilled() { return game->dialogs.has(DialogStack::Kind::Popup); }
    void openPopup() {
        menu()->prompts.showratingpopup(menu()->view());
        run(250);
        ASSERT_TRUE(popupOpen());
    }
    void key(const std::string& phase) {
        engine.queueKey("back", phase);
        frame();
    }
    int plays(const std::string& sound) {
        int n = 0;
        for (auto& [t, s] : played) n += s == sound;
        return n;
    }

    std::unique_ptr<eng::Pages> pages;
    std::vector<std::string> opened;
    std::vector<std::pair<double, std::string>> played;
    std::map<std::string, double> shown;
    int hides = 0;
};

// ---- rating popup ---------------------------------------------------------------------------------

TEST_F(PromptsTest, PopupOpensOverTheMenuAndTakesAnswersOnlyOnceOpen) {
    start();
    menu()->prompts.showratingpopup(menu()->view());
    auto* back = static_cast<eng::Rect*>(find("popupBG_back"));
    auto* front = static_cast<eng::Rect*>(find("popupBG"));
    ASSERT_TRUE(back && front);
    EXPECT_FLOAT_EQ(back->yScale, 0.1f);
    EXPECT_FLOAT_EQ(back->height - front->height, 12);  // a gold edge of 6 above and below
    EXPECT_EQ(find("yes")->alpha, 0);
    EXPECT_TRUE(slotFilled());
    // In front of everything in the menu, the star digits included.
    EXPECT_EQ(menu()->view().children().back()->name, "no");

    // While the bands grow, a press where "yes" will be ends at the dimmer.
    tap(kYesX, kButtonY);
    run(100);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(popupOpen());

    run(150);
    EXPECT_FLOAT_EQ(back->yScale, 1);
    EXPECT_FLOAT_EQ(front->yScale, 1);
    for (const char* key : {"ratetext", "yes", "no"}) EXPECT_EQ(find(key)->alpha, 1) << key;
}

// A broken font settings file (wrong types, the wrong shape, hostile nesting) must not stop the popup's build
// half way: it opens whole in the default face and answers as ever.
class BrokenFontsTest : public PromptsTest, public ::testing::WithParamInterface<int> {
protected:
    static std::string text(int i) {
        switch (i) {
            case 0: return R"({"fonts": {"Arciform": {"file": 5, "fallback": ["x"]}}})";
            case 1: return R"([{"fonts": 1}])";
            case 2: return R"({"fonts": {"Arciform": 7}})";
            default: return R"({"fonts": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
        }
    }
};

TEST_P(BrokenFontsTest, LeaveAWholePopup) {
    start();
    const auto override = dir / "assets";
    std::filesystem::create_directories(override / "settings");
    std::ofstream(override / "settings/fonts.json") << text(GetParam());
    media = std::make_unique<eng::Media>(eng::AssetPaths({override.string(), CARWASH_ASSET_DIR}));
    media->setContentScale(engine.screen.scale());
    engine.stage.setImageSource(media.get());
    EXPECT_NO_THROW(menu()->prompts.showratingpopup(menu()->view()));
    run(250);
    ASSERT_TRUE(popupOpen());
    for (const char* key : {"overlay", "popupBG_back", "popupBG", "ratetext", "yes", "no"})
        EXPECT_NE(find(key), nullptr) << key;
    tap(kNoX, kButtonY);
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(find("overlay"), nullptr);
}

std::string brokenFontsName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"WrongTypes", "TopLevelArray", "FaceNotAnObject", "DeepNesting"};
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(FontSettings, BrokenFontsTest, ::testing::Values(0, 1, 2, 3), brokenFontsName);

TEST_F(PromptsTest, ShowingAgainLeavesExactlyOnePopup) {
    start();
    openPopup();
    const size_t before = menu()->view().numChildren();
    menu()->prompts.showratingpopup(menu()->view());
    menu()->prompts.showratingpopup(menu()->view());
    run(250);
    EXPECT_EQ(menu()->view().numChildren(), before);
    for (const char* key : {"overlay", "popupBG_back", "popupBG", "ratetext", "yes", "no"})
        EXPECT_NE(find(key), nullptr) << key;  // find() fails on a second one
    // The newest popup is live.
    tap(kNoX, kButtonY);
    EXPECT_FALSE(popupOpen());
}

TEST_F(PromptsTest, BackKeyClosesThePopupAndTheReleaseClosesNothingMore) {
    start();
    game->state.returnTo = "mainmenu";
    openPopup();
    key("down");
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(find("overlay"), nullptr);
    run(100);
    key("up");  // within 300 ms: the close again, which finds nothing
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_FALSE(game->ls->closing());
    EXPECT_EQ(scene(), "mainmenu");
    run(300);
    EXPECT_FALSE(slotFilled());
    EXPECT_EQ(game->state.returnTo, "mainmenu");

    // With the popup gone and the slot empty, the next release reloads the menu.
    key("down");
    key("up");
    EXPECT_TRUE(game->ls->closing());
}

struct AnswerCase {
    const char* button;
    float x;
    std::vector<std::string> pages;
};

class AnswerTest : public PromptsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, AnswerEmptiesTheSlotAndClosesThePopup) {
    const AnswerCase c = GetParam();
    start();
    game->state.returnTo = "mainmenu";
    openPopup();
    auto* button = find(c.button);
    const float y = button->y;
    engine.queueTouch(1, eng::TouchPhase::Began, c.x, kButtonY);
    frame();
    EXPECT_FLOAT_EQ(button->y, y + 2);
    // A second finger on the same button while the first holds it.
    engine.queueTouch(2, eng::TouchPhase::Began, c.x, kButtonY);
    frame();
    EXPECT_FLOAT_EQ(button->y, y + 2);
    engine.queueTouch(1, eng::TouchPhase::Ended, c.x, kButtonY);
    frame();
    engine.queueTouch(2, eng::TouchPhase::Ended, c.x, kButtonY);
    if (std::string(c.button) == "yes") {
        EXPECT_FLOAT_EQ(button->y, y);
        EXPECT_TRUE(popupOpen());  // still up until 20 ms have passed
        // A quick third press in that time answers nothing more.
        engine.queueTouch(3, eng::TouchPhase::Began, c.x, kButtonY);
        frame();
        engine.queueTouch(3, eng::TouchPhase::Ended, c.x, kButtonY);
    }
    frame();
    run(25);
    EXPECT_FALSE(popupOpen());
    EXPECT_FALSE(slotFilled());
    EXPECT_EQ(opened, c.pages);
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    run(500);
    EXPECT_EQ(opened, c.pages);
    EXPECT_EQ(game->state.nextscene, "mainmenu");  // no wash was started underneath
}

INSTANTIATE_TEST_SUITE_P(PromptAnswers, AnswerTest,
                         ::testing::Values(AnswerCase{"yes", kYesX, {kStore}}, AnswerCase{"no", kNoX, {}}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(PromptsTest, TouchesOutsideTheButtonsDoNothing) {
    start();
    openPopup();
    const struct {
        float x, y;
    } points[] = {
        {32, 16},                // the gear
        {66, 16},                // the how-to button
        {431.5f, 134.4f},        // the right arrow
        {240, 130},              // the tile, behind the question
        {240, kButtonY},         // between the buttons
        {kYesX + 45, kButtonY},  // just right of "yes" (its box is 77 wide)
        {20, 300},               // the badge's corner
        {452, 54},               // the reward button
    };
    for (auto p : points) {
        tap(p.x, p.y);
        run(50);
        engine.queueTouch(1, eng::TouchPhase::Began, p.x, p.y);  // and a swipe
        for (int i = 1; i <= 5; ++i) {
            engine.queueTouch(1, eng::TouchPhase::Moved, p.x - 20.0f * i, p.y);
            frame();
        }
        engine.queueTouch(1, eng::TouchPhase::Ended, p.x - 100, p.y);
        frame();
        run(400);
        EXPECT_TRUE(popupOpen()) << p.x << "," << p.y;
    }
    EXPECT_TRUE(opened.empty());
    auto d = menu()->dumpMenu();
    EXPECT_EQ(d["currentSlide"], 1);
    EXPECT_FALSE(d["settingsOpen"].get<bool>());
    EXPECT_FALSE(d["howtoOpen"].get<bool>());
    EXPECT_FALSE(game->ls->closing());
    EXPECT_EQ(plays("sounds/Click.mp3"), 0);
}

TEST_F(PromptsTest, RatingTileOpensThePopup) {
    start();
    for (int i = 0; i < 12; ++i) {
        tapRight();
        run(250);
    }
    ASSERT_EQ(menu()->currentSlide, 13);
    tap(240, 130);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    run(300);
    EXPECT_EQ(game->state.buttonsactive, 1);
    tap(kYesX, kButtonY);
    run(25);
    EXPECT_EQ(opened, std::vector<std::string>{kStore});
    EXPECT_EQ(StandInLevel::shows, 0);
}

// ---- grown-up gate --------------------------------------------------------------------------------

constexpr float kHoldX = 240, kHoldY = 160 + 35;

// Rating "yes" with the gate on: no page until a finger has held the gate's button for three seconds;
// a shorter hold starts the count again, and a second finger on the held button adds nothing.
TEST_F(PromptsTest, GateOpensTheStorePageOnlyAfterAThreeSecondHold) {
    start("en", true);
    openPopup();
    tap(kYesX, kButtonY);
    run(25);
    EXPECT_FALSE(popupOpen());
    ASSERT_TRUE(gateOpen());
    EXPECT_EQ(game->dialogs.names(), std::vector<std::string>{"grownupgate"});
    tap(kHoldX, kHoldY);  // a child's tap
    run(3500);
    EXPECT_TRUE(opened.empty());

    engine.queueTouch(1, eng::TouchPhase::Began, kHoldX, kHoldY);
    run(2500);
    engine.queueTouch(1, eng::TouchPhase::Ended, kHoldX, kHoldY);
    run(1000);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(gateOpen());

    engine.queueTouch(1, eng::TouchPhase::Began, kHoldX, kHoldY);
    run(1500);
    engine.queueTouch(2, eng::TouchPhase::Began, kHoldX, kHoldY);
    run(1000);
    EXPECT_TRUE(opened.empty());
    run(600);
    EXPECT_EQ(opened, std::vector<std::string>{kStore});
    EXPECT_FALSE(gateOpen());
    EXPECT_TRUE(game->dialogs.empty());
    engine.queueTouch(1, eng::TouchPhase::Ended, kHoldX, kHoldY);
    engine.queueTouch(2, eng::TouchPhase::Ended, kHoldX, kHoldY);
    run(3500);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(game->state.nextscene, "mainmenu");
}

// Every way out of the gate opens nothing and leaves the child in the menu, which answers again.
TEST_F(PromptsTest, GateCancelledByTheCrossABesideTouchOrTheBackKeyOpensNothing) {
    const struct {
        const char* how;
        float x, y;
    } ways[] = {{"cross", 240 + 150 - 6, 160 - 85 + 6}, {"beside", 20, 20}, {"back", 0, 0}};
    start("en", true);
    for (auto w : ways) {
        openPopup();
        tap(kYesX, kButtonY);
        run(25);
        ASSERT_TRUE(gateOpen()) << w.how;
        if (std::string(w.how) == "back") {
            key("down");
            key("up");
        } else {
            tap(w.x, w.y);
        }
        run(3500);
        EXPECT_FALSE(gateOpen()) << w.how;
        EXPECT_TRUE(opened.empty()) << w.how;
        EXPECT_TRUE(game->dialogs.empty()) << w.how;
        EXPECT_FALSE(game->ls->closing()) << w.how;
        EXPECT_EQ(game->state.nextscene, "mainmenu") << w.how;
    }
}

TEST_F(PromptsTest, GateStandsBeforeTheBadgesPage) {
    start("en", true);
    game->werbecounter = 2;
    const auto& L = game->layout;
    auto badge = std::make_shared<PromoBadge>(*game);
    badge->build(menu()->view(), 2);
    badge->slideIn();
    run(3600);
    tap(L.soX + 10, L.H - L.soY - 10);
    run(1600);
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(badge->gate() && badge->gate()->isOpen());
    engine.queueTouch(1, eng::TouchPhase::Began, kHoldX, kHoldY);
    run(3100);
    EXPECT_EQ(opened, std::vector<std::string>{game->services.settings.page("siblinggame1")});
    engine.queueTouch(1, eng::TouchPhase::Ended, kHoldX, kHoldY);
    frame();
    badge->deletewerbung();
}

TEST(PromptTexts, GateHasItsOwnWordsInEveryLanguageOfTheGame) {
    std::set<std::string> asks;
    for (const char* lang : {"en", "de", "fr", "es", "pt", "zh", "da", "fi", "it", "ja", "ko", "nl", "no", "ro", "ru",
                             "sv", "th", "cs", "tr", "vi", "pl", "zh-Hant", "ar"})
        asks.insert(gateTexts(lang).ask);
    EXPECT_EQ(asks.size(), 23u);
    EXPECT_STREQ(gateTexts("pt-BR").ask, gateTexts("pt").ask);
    EXPECT_STREQ(gateTexts("xx").ask, gateTexts("en").ask);
}

TEST(PromptTexts, EnglishAndGermanAsWrittenEveryListedLanguageItsOwnTheRestEnglish) {
    EXPECT_STREQ(ratingTexts("en").question,
                 "Dear Parents!\n\nWould you like to support the game and give it a rating on the Google Play "
                 "Store?");
    EXPECT_STREQ(ratingTexts("en").yes, "yes");
    EXPECT_STREQ(ratingTexts("en").no, "no");
    EXPECT_STREQ(ratingTexts("de").question,
                 "Liebe Eltern\n\nMöchtet Ihr das Spiel unterstützen und im Google Play Store eine Bewertung "
                 "abgeben?");
    EXPECT_STREQ(ratingTexts("de").yes, "ja");
    EXPECT_STREQ(ratingTexts("de").no, "nein");
    for (const char* code : {"xx", "", "DE", "de_DE", "he"})
        EXPECT_EQ(&ratingTexts(code), &ratingTexts("en")) << code;
    // A tag without words of its own reads its language's.
    EXPECT_EQ(&ratingTexts("de-CH"), &ratingTexts("de"));
    std::set<std::string> questions;
    for (const char* code : {"de", "fr", "es", "it", "no", "nl", "da", "sv", "fi", "ru", "pt", "tr", "ja", "zh",
                             "ko", "pl", "cs", "vi", "th", "ro", "zh-Hant", "ar"}) {
        const auto& t = ratingTexts(code);
        questions.insert(t.question);
        EXPECT_NE(std::string(t.yes), t.no) << code;
        EXPECT_NE(std::string(t.question).find('\n'), std::string::npos) << code;  // after the greeting
    }
    EXPECT_EQ(questions.size(), 22u);
    EXPECT_EQ(questions.count(ratingTexts("en").question), 0u);
}

// Every language's popup shows its own answers, and long ones still sit on their boxes.
TEST_F(PromptsTest, EveryLanguagesAnswersFitTheirBoxes) {
    start();
    for (const char* code : {"en", "de", "fr", "es", "it", "no", "nl", "da", "sv", "fi", "ru", "pt", "tr", "ja",
                             "zh", "ko", "pl", "cs", "vi", "th", "ro", "zh-Hant", "ar"}) {
        game->globallanguage = code;
        game->textlanguage = code;
        openPopup();
        for (const char* key : {"yes", "no"}) {
            auto* group = static_cast<eng::Group*>(find(key));
            ASSERT_TRUE(group);
            const eng::Text* label = nullptr;
            for (auto& c : group->children())
                if (c->kind() == eng::Kind::Text) label = static_cast<const eng::Text*>(c.get());
            ASSERT_TRUE(label);
            const auto& t = ratingTexts(code);
            EXPECT_EQ(label->text, key == std::string("yes") ? t.yes : t.no) << code;
            // A full em for each Chinese, Japanese or Korean letter.
            const float em = eng::scriptOf(label->text) == eng::Script::Cjk ? label->fontSize : 0;
            size_t glyphs = 0;
            for (unsigned char ch : label->text) glyphs += (ch & 0xC0) != 0x80;
            EXPECT_LE(std::max(label->measuredWidth(), em * static_cast<float>(glyphs)), 96 - 8)
                << code << " " << label->text;
        }
        menu()->prompts.closeratingpopup();
    }
}

// ---- when the menu asks ---------------------------------------------------------------------------

TEST(RatingPrompt, ComesOnVisitsSixTenTwentyThirtyThenEveryTwentyNineTheSamePattern) {
    int counter = 0;
    std::vector<int> visits;
    for (int visit = 1; visit <= 90; ++visit) {
        counter += 1;  // each show of the menu
        if (ratingPromptDue(counter)) visits.push_back(visit);
        ASSERT_LT(counter, 30) << visit;
    }
    EXPECT_EQ(visits, (std::vector<int>{6, 10, 20, 30, 35, 39, 49, 59, 64, 68, 78, 88}));
}

TEST_F(PromptsTest, TheSixthShowOpensThePopupBehindTheClosedCurtainAndTheThirtiethStartsOver) {
    start();
    EXPECT_FALSE(popupOpen());
    game->sessioncounter = 5;
    revisit();
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(game->sessioncounter, 6);
    EXPECT_EQ(game->state.returnTo, "mainmenu");
    EXPECT_FALSE(game->ls->opening());  // opens 350 ms into "did"
    run(2500);
    EXPECT_TRUE(popupOpen());
    key("down");
    EXPECT_FALSE(popupOpen());
    run(400);

    revisit();  // the 7th
    EXPECT_FALSE(popupOpen());

    game->sessioncounter = 29;
    revisit();
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(game->sessioncounter, 1);
}

// ---- promotion badge ------------------------------------------------------------------------------

TEST_F(PromptsTest, FirstShowKeepsTheBadgeOffScreenAndSilent) {
    start();
    auto* img = static_cast<eng::Image*>(find("werbeimgbg"));
    auto* icon = find("icons");
    ASSERT_TRUE(img && icon);
    const float start = img->x;
    EXPECT_FLOAT_EQ(start, game->layout.soX - img->width);
    // Between the landscape and the carousel; the icon just in front of the badge.
    auto& view = menu()->view();
    EXPECT_LT(view.indexOf(&obj("backgroundimg")), view.indexOf(img));
    EXPECT_EQ(view.indexOf(img) + 1, view.indexOf(icon));
    EXPECT_LT(view.indexOf(icon), view.indexOf(menu()->carousel.lock().get()));
    run(8000);
    EXPECT_FLOAT_EQ(img->x, start);
    EXPECT_EQ(icon->alpha, 0);
    EXPECT_EQ(plays(PromoBadge::kNewGameSound), 0);
}

TEST_F(PromptsTest, FromTheSecondShowTheBadgeSlidesInThenItsIconFadesInAndPlays) {
    start();
    revisit();
    const double will = shown["will"];
    auto* img = static_cast<eng::Image*>(find("werbeimgbg"));
    auto* icon = static_cast<eng::Sprite*>(find("icons"));
    ASSERT_TRUE(img && icon);
    const float from = game->layout.soX - img->width;
    engine.runUntil(will + 1450);
    EXPECT_FLOAT_EQ(img->x, from);
    engine.runUntil(will + 2500);
    EXPECT_GT(img->x, from);
    EXPECT_LT(img->x, game->layout.soX);
    engine.runUntil(will + 3520);
    EXPECT_FLOAT_EQ(img->x, game->layout.soX);  // its left edge on the screen's
    EXPECT_LT(icon->alpha, 1);
    EXPECT_FALSE(icon->isPlaying());
    engine.runUntil(will + 3950);
    EXPECT_EQ(icon->alpha, 1);
    EXPECT_TRUE(icon->isPlaying());

    // A sibling game's badge announces itself 3.2 s into the show; the catalogue's never does.
    const bool sibling = img->file().find("werbeimg2") != std::string::npos;
    ASSERT_EQ(plays(PromoBadge::kNewGameSound), sibling ? 1 : 0);
    if (sibling) {
        for (auto& [t, s] : played)
            if (s == PromoBadge::kNewGameSound) {
                EXPECT_NEAR(t - will, 3200, 20);
            }
    }
}

TEST_F(PromptsTest, LeavingDuringTheSlideStopsTheBadgeWhereItIs) {
    start();
    revisit();
    const double will = shown["will"];
    eng::Ref<eng::DisplayObject> img = menu()->view().childShared(find("werbeimgbg"));
    engine.runUntil(will + 1000);
    game->blendinLoadingScreen("mainmenu");  // hide comes when the curtain has closed, mid-slide
    while (hides == 0) frame();
    ASSERT_TRUE(img);
    const float x = img->x;
    EXPECT_LT(x, game->layout.soX);
    frame();
    frame();
    if (img) {
        EXPECT_FLOAT_EQ(img->x, x);
    }
}

struct BadgeCase {
    int r;
    std::string lang;
    std::string image;
    float width, scale;
    std::string sequence;
    std::vector<int> frames;  // the first frames of the sequence
    float iconX, iconFromBottom;
    std::string page;         // of the shipped settings
    bool announces;
};

class BadgeTest : public PromptsTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BadgeTest, ChoiceDecidesPictureIconAndPage) {
    const BadgeCase c = GetParam();
    start(c.lang);
    game->werbecounter = 2;
    const auto& L = game->layout;
    auto badge = std::make_shared<PromoBadge>(*game);
    badge->build(menu()->view(), c.r);
    auto img = badge->image();
    auto icon = badge->icons();
    ASSERT_TRUE(img && icon);
    EXPECT_EQ(img->file(), c.image);
    EXPECT_FLOAT_EQ(img->width, c.width);
    EXPECT_FLOAT_EQ(img->xScale, c.scale);
    EXPECT_FLOAT_EQ(img->anchorX, 0);
    EXPECT_FLOAT_EQ(img->anchorY, 1);
    EXPECT_FLOAT_EQ(img->y, L.H - L.soY);
    EXPECT_EQ(icon->sequence(), c.sequence);
    for (size_t i = 0; i < c.frames.size(); ++i) {
        icon->setFrame(static_cast<int>(i) + 1);
        EXPECT_EQ(icon->sheetFrame(), c.frames[i]) << i;
    }
    EXPECT_FLOAT_EQ(icon->x, L.soX + c.iconX);
    EXPECT_FLOAT_EQ(icon->y, L.H - L.soY - c.iconFromBottom);

    badge->slideIn();
    run(3600);
    ASSERT_FLOAT_EQ(img->x, L.soX);
    EXPECT_EQ(plays(PromoBadge::kNewGameSound), c.announces ? 1 : 0);

    // A touch on the badge's corner, where the icon lies over it too.
    tap(L.soX + 10, L.H - L.soY - 10);
    EXPECT_EQ(plays(PromoBadge::kSqueezeSound), 1);
    run(100);
    EXPECT_TRUE(opened.empty());  // only once the squeak has ended
    run(1500);
    EXPECT_EQ(opened, std::vector<std::string>{game->services.settings.page(c.page)});

    tap(L.soX + 10, L.H - L.soY - 10);
    run(1600);
    EXPECT_EQ(plays(PromoBadge::kSqueezeSound), 1);
    EXPECT_EQ(opened.size(), 1u);
    badge->deletewerbung();
    EXPECT_FALSE(badge->image());
    EXPECT_FALSE(badge->icons());
}

const std::vector<int> kAnim{6, 7, 8, 17, 19, 24, 20, 22, 1, 24, 25, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 18,
                             21, 23, 24};

INSTANTIATE_TEST_SUITE_P(
    PromptBadges, BadgeTest,
    ::testing::Values(
        BadgeCase{1, "en", "werbung/werbeimg.png", 73, 1, "iconanim", kAnim, 29, 29, "developer", false},
        BadgeCase{2, "en", "werbung/werbeimg2.png", 214, 0.6f, "siblinggame1", {5}, 84, 40, "siblinggame1", true},
        BadgeCase{3, "de", "werbung/werbeimg2_de.png", 214, 0.6f, "siblinggame2", {24}, 84, 40, "siblinggame2",
                  true},
        BadgeCase{4, "fr", "werbung/werbeimg2_fr.png", 214, 0.6f, "siblinggame3", {8}, 84, 40, "siblinggame3", true},
        BadgeCase{5, "de", "werbung/werbeimg_de.png", 73, 1, "iconanim", kAnim, 29, 29, "developer", false}),
    [](const auto& info) { return "r" + std::to_string(info.param.r) + "_" + info.param.lang; });

TEST_F(PromptsTest, TheDieShowsEveryChoiceAndNothingElse) {
    start();
    std::map<int, int> seen;
    auto badge = std::make_shared<PromoBadge>(*game);
    for (int i = 0; i < 200; ++i) {
        badge->showwerbung(menu()->view());
        ++seen[badge->choice()];
    }
    badge->deletewerbung();
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 5);
}

}  // namespace
}  // namespace cw::test
