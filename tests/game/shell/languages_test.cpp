// Which words a language tag reads, and that every table of words has every language the game speaks.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/level/shows/show_texts.h"
#include "game/menu/settings/settings_panel.h"
#include "game/prompts/grown_up_gate.h"
#include "game/prompts/rating_popup.h"
#include "game/shell/languages.h"

namespace cw {
namespace {

TEST(TextLanguages, ATagReadsItsOwnWordsElseItsLanguagesElseEnglish) {
    constexpr std::array<const char*, 4> tags{"de", "zh", "zh-Hant", "en"};
    const struct {
        const char* tag;
        size_t index;
    } cases[] = {
        {"de", 0}, {"zh-Hant", 2}, {"zh", 1},
        {"de-CH", 0},   // a region reads its language
        {"zh-Hans", 1},  // a script without words of its own too
        {"en", 3}, {"sr", 3}, {"", 3}, {"-", 3},
        {"DE", 3},      // tags arrive normalised: no guessing at case
    };
    for (const auto& c : cases) EXPECT_EQ(textIndex(tags, c.tag), c.index) << c.tag;
}

// A table that misses a language, or has one row out of place, shows a child the English words or the
// words of another language.
TEST(TextLanguages, EveryTableHasWordsOfItsOwnForEveryLanguage) {
    const std::string en[] = {resetTexts("en").message, lockTexts("en").message, ratingTexts("en").question,
                              gateTexts("en").ask, tooFewStarsTexts("en").message};
    for (std::string_view tag : textLanguages()) {
        if (tag == "en") continue;
        const std::string lang(tag);
        const std::string own[] = {resetTexts(lang).message, lockTexts(lang).message, ratingTexts(lang).question,
                                   gateTexts(lang).ask, tooFewStarsTexts(lang).message};
        for (size_t i = 0; i < std::size(own); ++i) EXPECT_NE(own[i], en[i]) << lang << " table " << i;
    }
    // Spot checks that rows sit at their languages.
    EXPECT_STREQ(resetTexts("pl").yes, "Tak");
    EXPECT_STREQ(lockTexts("ar").ok, "حسنًا");
    EXPECT_STREQ(ratingTexts("ar").yes, "نعم");
    EXPECT_STREQ(gateTexts("zh-Hant").hold, "按住");
    EXPECT_STREQ(tooFewStarsTexts("th").ok, "ตกลง");
    EXPECT_TRUE(hasTexts("ar"));
    EXPECT_EQ(chooseTextLanguage({"he", "ar", "en"}), "ar");
}

}  // namespace
}  // namespace cw
