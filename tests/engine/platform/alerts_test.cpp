/*
 * Shows Alerts dialogs on an overlay and answers them by tapping a button's position, by press, or
 * by cancel, then compares what the listener, trace, console and scene counters saw. An answer
 * closes its dialog and is delivered once; until then the dialog keeps touches from the scene. The
 * later tests cover the text side that dialogs depend on: which script a string counts as, which
 * font file serves it, and where lines may break.
 */
#include "engine/platform/alerts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/display/text.h"
#include "engine/platform/fonts.h"
#include "engine/platform/line_breaks.h"
#include "tests/engine/platform/overlay_rig.h"

namespace eng::test {
namespace {

// Keeps the events in the order they arrive. The listener captures this, so a Heard must outlive
// any alert that can still answer to it.
struct Heard {
    std::vector<AlertEvent> events;
    Alerts::Listener listener() {
        return [this](const AlertEvent& e) { events.push_back(e); };
    }
};

// Finds a button by its name, counting from 1 as AlertEvent's index does, and returns its origin
// in content coordinates, ready to pass to tap. Call it while a dialog is open. A missing button
// fails the test but yields a zero point instead of a null dereference.
Vec2 buttonAt(Alerts& alerts, int index) {
    DisplayObject* b = OverlayRig::find(*alerts.view(), "alert.button" + std::to_string(index));
    EXPECT_NE(b, nullptr);
    return b ? b->localToContent(0, 0) : Vec2{};
}

TEST(Alerts, TappedButtonReachesTheListenerOnceAndTheDialogCloses) {
    OverlayRig rig;
    Alerts alerts(rig.overlay, &rig.trace, &rig.errors);
    Heard heard;
    alerts.show("Delete stars?", "Do you really want to set the star counter back to zero?", {"NO!", "Yes"},
                heard.listener());
    EXPECT_EQ(alerts.describe(),
              (nlohmann::json{{"title", "Delete stars?"},
                              {"message", "Do you really want to set the star counter back to zero?"},
                              {"buttons", {"NO!", "Yes"}}}));
    // Both positions are read while the dialog exists; yes is used again after it has closed, when
    // the button can no longer be looked up.
    Vec2 yes = buttonAt(alerts, 2);
    Vec2 no = buttonAt(alerts, 1);
    EXPECT_GT(yes.x, no.x);  // side by side, in order

    rig.tap(yes.x, yes.y);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].action, "clicked");
    EXPECT_EQ(heard.events[0].index, 2);
    EXPECT_FALSE(alerts.isOpen());
    EXPECT_TRUE(alerts.describe().is_null());
    EXPECT_EQ(rig.overlay->numChildren(), 0u);
    EXPECT_EQ(rig.sceneTaps, 0);

    rig.tap(yes.x, yes.y);  // now it reaches the scene, and the listener hears nothing more
    EXPECT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(rig.sceneTaps, 1);

    auto shown = rig.named("alert.show");
    ASSERT_EQ(shown.size(), 1u);
    // A braced list of two plain strings becomes a JSON array. It would become an object only if
    // its elements were themselves pairs starting with a string.
    EXPECT_EQ(shown[0]["buttons"], (nlohmann::json{"NO!", "Yes"}));
    auto closed = rig.named("alert.close");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["action"], "clicked");
    EXPECT_EQ(closed[0]["index"], 2);
}

// A right-to-left dialog reads its buttons from the right, as its words: the first one sits rightmost.
TEST(Alerts, ButtonsFollowTheReadingDirection) {
    // The third case has an empty title, so the message alone has to settle the direction.
    const struct {
        const char* title;
        const char* message;
        bool firstOnTheRight;
    } cases[] = {
        {"Delete stars?", "Do you really want to set the star counter back to zero?", false},
        {"حذف النجوم؟", "هل تريد حقًا إعادة عدّاد النجوم إلى الصفر؟", true},
        {"", "هل تريد حقًا إعادة عدّاد النجوم إلى الصفر؟", true},
    };
    for (const auto& c : cases) {
        OverlayRig rig;
        Alerts alerts(rig.overlay);
        Heard heard;
        // The labels are digits, which have no direction of their own, so the order can come only
        // from the title and message.
        alerts.show(c.title, c.message, {"1", "2"}, heard.listener());
        const Vec2 first = buttonAt(alerts, 1), second = buttonAt(alerts, 2);
        EXPECT_EQ(first.x > second.x, c.firstOnTheRight) << c.message;
        // The tap still answers the button under the finger.
        rig.tap(first.x, first.y);
        ASSERT_EQ(heard.events.size(), 1u);
        // The index follows the order in the list given to show, not the place on screen: the
        // first button answers 1 even when it sits rightmost.
        EXPECT_EQ(heard.events[0].index, 1);
    }
}

TEST(Alerts, CancelFromCodeReachesTheListenerOnce) {
    OverlayRig rig;
    Alerts alerts(rig.overlay, &rig.trace, &rig.errors);
    Heard heard;
    AlertHandle h = alerts.show("Not enough stars!", "You need to collect more stars to unlock this level!",
                                {"O.k."}, heard.listener());
    EXPECT_TRUE(alerts.isOpen(h));
    alerts.cancel(h);
    // A handle whose alert has closed is ignored, and so is the cancel without a handle when
    // nothing is open. One event in total shows that neither answers a second time.
    alerts.cancel(h);
    alerts.cancel();
    EXPECT_FALSE(alerts.press(1));
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].action, "cancelled");
    EXPECT_FALSE(alerts.isOpen(h));
    auto closed = rig.named("alert.close");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["action"], "cancelled");
    // No button was chosen, so the trace entry leaves the index out instead of writing a
    // placeholder.
    EXPECT_FALSE(closed[0].contains("index"));
}

TEST(Alerts, ModalShieldTakesEveryTouchWhileTheFrameLoopGoesOn) {
    OverlayRig rig;
    Alerts alerts(rig.overlay, &rig.trace, &rig.errors);
    Heard heard;
    alerts.show("Title", "Message", {"O.k."}, heard.listener());
    int fired = 0;
    // Five firings 100 ms apart end at about 500 ms, so all of them fit before 600. This shows the
    // dialog blocks touches but not timers.
    rig.timers.performWithDelay(
        100, [&] { ++fired; }, 5);
    // The last point has a negative x, left of the content's origin, so the shield must reach
    // beyond the content area. None of the points may lie on the button, or the alert would be
    // answered and the checks below would fail.
    for (auto [x, y] : {std::pair{20.0f, 20.0f}, {240.0f, 160.0f}, {460.0f, 300.0f}, {-60.0f, 160.0f}})
        rig.tap(x, y);
    rig.runTo(600);
    EXPECT_EQ(rig.sceneTouches, 0);
    EXPECT_EQ(rig.sceneTaps, 0);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(fired, 5);
    EXPECT_TRUE(alerts.press(1));
    // The same point that was blocked above now gets through, so it was the dialog that held the
    // touch back.
    rig.tap(240, 160);
    EXPECT_GT(rig.sceneTouches, 0);
}

TEST(Alerts, StackedAlertsAnswerFromTheTop) {
    OverlayRig rig;
    Alerts alerts(rig.overlay, &rig.trace, &rig.errors);
    Heard first, second;
    AlertHandle a = alerts.show("First", "", {"A", "B", "C"}, first.listener());
    alerts.show("Second", "", {"X"}, second.listener());
    EXPECT_EQ(alerts.describe()["title"], "Second");
    // Button 2 exists in the alert underneath, but press looks at the top one only. The refusal
    // returns false and writes one console line.
    EXPECT_FALSE(alerts.press(2));  // the top one has one button
    EXPECT_EQ(rig.console.size(), 1u);
    // A handle reaches an alert below the top. The top one stays open and answers the press that
    // follows.
    alerts.cancel(a);
    ASSERT_EQ(first.events.size(), 1u);
    EXPECT_EQ(first.events[0].action, "cancelled");
    EXPECT_TRUE(alerts.press(1));
    ASSERT_EQ(second.events.size(), 1u);
    EXPECT_EQ(second.events[0].index, 1);
}

TEST(Alerts, ThreeButtonsStackAndEachOneIsTappable) {
    for (int pick = 1; pick <= 3; ++pick) {
        // A tap closes the dialog, so each button gets a rig and a dialog of its own.
        OverlayRig rig;
        Alerts alerts(rig.overlay, &rig.trace, &rig.errors);
        Heard heard;
        alerts.show("Rate us", "Do you like the game?", {"Yes", "Later", "No"}, heard.listener());
        // With three buttons the layout is a column: an earlier button has the smaller y. Two
        // buttons sit side by side instead, as the first test checks.
        EXPECT_LT(buttonAt(alerts, 1).y, buttonAt(alerts, 2).y);
        Vec2 p = buttonAt(alerts, pick);
        rig.tap(p.x, p.y);
        ASSERT_EQ(heard.events.size(), 1u) << pick;
        EXPECT_EQ(heard.events[0].index, pick);
    }
}

TEST(Alerts, ThrowingListenerIsAGameErrorAndTheAlertStillCloses) {
    OverlayRig rig;
    Alerts alerts(rig.overlay, &rig.trace, &rig.errors);
    std::vector<std::string> reported;
    rig.errors.setListener([&](const std::string& m) { reported.push_back(m); });
    alerts.show("T", "M", {"O.k."}, [](const AlertEvent&) { throw std::runtime_error("listener broke"); });
    // The exception must not escape from press. It goes to the error listener with its message,
    // while press still returns true and the dialog is gone.
    EXPECT_TRUE(alerts.press(1));
    EXPECT_FALSE(alerts.isOpen());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("listener broke"), std::string::npos);
}

// Every text of the dialog is set in a face that has the text's script.
TEST(Alerts, TextsUseAFontForTheirScript) {
    // Script is coarser than the writing systems: Cyrillic, Greek and Vietnamese count as Latin,
    // and Chinese, Japanese and Korean share Cjk.
    struct Case {
        const char* text;
        Script script;
    } cases[] = {{"Nicht genug Sterne!", Script::Latin},
                 {"Недостаточно звёзд!", Script::Latin},
                 {"Δεν έχεις αρκετά αστέρια", Script::Latin},
                 {"Không đủ sao!", Script::Latin},
                 {"星星不够！", Script::Cjk},
                 {"星が足りません！", Script::Cjk},
                 {"별이 부족해요!", Script::Cjk},
                 {"ดาวไม่พอ!", Script::Thai},
                 {"النجوم غير كافية!", Script::Arabic}};
    for (const Case& c : cases) {
        EXPECT_EQ(scriptOf(c.text), c.script) << c.text;
        OverlayRig rig;
        Alerts alerts(rig.overlay);
        // The same string serves as title, message and button label, so the dialog holds exactly
        // three texts to check. The listener is left empty because nothing is answered here.
        alerts.show(c.text, c.text, {c.text}, {});
        int texts = 0;
        // A std::function, since the lambda has to call itself by name through the reference
        // capture.
        std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
            if (auto* t = dynamic_cast<Text*>(&o)) {
                ++texts;
                // Either weight passes, so the dialog may set some texts in bold without changing
                // this test.
                EXPECT_TRUE(t->font == fontFileFor(c.text, false) || t->font == fontFileFor(c.text, true))
                    << c.text << " in " << t->font;
                EXPECT_FALSE(t->font.empty());
            }
            if (auto* g = dynamic_cast<Group*>(&o))
                for (auto& ch : g->children()) walk(*ch);
        };
        walk(*alerts.view());
        // Guards the walk itself: without the count, a view in which no Text was found would pass.
        EXPECT_EQ(texts, 3) << c.text;
    }
}

TEST(Fonts, ChoiceFollowsTheScriptAndExistsOnDisk) {
    EXPECT_EQ(fontFileFor("Sterne"), FontFiles::kLatin);
    EXPECT_EQ(fontFileFor("Sterne", true), FontFiles::kLatinBold);
    // Thai prefers Loma (Latin punctuation included) and falls back to Noto Sans Thai.
    std::string thai = fontFileFor("ไม่");
    EXPECT_TRUE(thai == FontFiles::kThai || thai == FontFiles::kThaiNoto) << thai;
    EXPECT_EQ(fontFileFor("はい", true), FontFiles::kCjkBold);
    EXPECT_EQ(fontFileFor("نعم", true), FontFiles::kArabicBold);
    EXPECT_EQ(scriptOf("\xff\xfe broken \xe6"), Script::Latin);  // malformed bytes are not letters
    EXPECT_GE(fontFallbackChain().size(), 3u);
}

TEST(Fonts, UnspacedScriptsBreakBetweenCharacters) {
    // Every character one unit wide.
    auto widthOf = [](const std::string& s) {
        float n = 0;
        // Counts code points by skipping UTF-8 continuation bytes, whose top two bits are 10: 足 is
        // three bytes but adds 1. A Thai tone mark is a code point too, so ไม่ measures 3.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    // At width 3 the first case's seven characters split 3, 3 and 1. In the second, めてね would fill
    // a line and leave ！ to start the next, so ね moves down with it. Line breaks already in the
    // text are kept, and a width of 0 returns the text unchanged.
    struct Case {
        const char* in;
        float width;
        const char* out;
    } cases[] = {
        {"星が足りません", 3, "星が足\nりませ\nん"},
        {"もっと星を集めてね！", 3, "もっと\n星を集\nめて\nね！"},  // a closing mark takes its letter along
        {"ไม่พอ", 2, "ไม่\nพอ"},  // a tone mark stays on its letter, even past the width
        {"星星\n不够", 5, "星星\n不够"},
        {"Not enough stars", 3, "Not enough stars"},  // spaced: the renderer wraps words
        {"星星不够", 0, "星星不够"},
    };
    for (const Case& c : cases) EXPECT_EQ(breakUnspacedLines(c.in, c.width, widthOf), c.out) << c.in;
}

// No line ends inside a word: Thai words as the dictionary knows them, Latin words inside CJK text.
TEST(Fonts, LinesBreakBetweenWordsOnly) {
    auto widthOf = [](const std::string& s) {
        float n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    struct Case {
        const char* in;
        const char* word;  // must stay on one line at every width
    } cases[] = {
        {"คุณต้องการรีเซ็ตจำนวนดาวเป็นศูนย์จริงหรือ?", "หรือ?"},  // once broken as "หรื|อ?"
        {"คุณต้องการรีเซ็ตจำนวนดาวเป็นศูนย์จริงหรือ?", "ต้องการ"},
        {"คุณต้องมีดาวมากกว่านี้เพื่อปลดล็อกด่านโบนัสนี้!", "ล็อก"},
        {"您愿意支持这款游戏，并在 Google Play 商店为它评分吗？", "Google"},
        {"このゲームを応援して、Google Play ストアで評価していただけませんか？", "Play"},
        {"게임을 응원해 주시고 Google Play 스토어에서 평가를 남겨 주시겠어요?", "스토어에서"},
    };
    for (const Case& c : cases) {
        // The narrow widths matter most: "Google" measures 6, so at width 3 it has to run past the
        // width instead of being split.
        for (float width = 3; width <= 30; ++width) {
            const std::string out = breakUnspacedLines(c.in, width, widthOf);
            // A break inside the word would put a newline between its letters, and the search for
            // the unbroken word would then fail.
            EXPECT_NE(out.find(c.word), std::string::npos) << c.in << " at width " << width << ":\n" << out;
        }
    }
}

}  // namespace
}  // namespace eng::test
