// The word-carrying images follow the child's language: the built file in that language where there is one,
// the plain file otherwise; and the built files really carry other words than the English ones.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/media/media.h"
#include "game/level/car_table.h"
#include "game/menu/menu_data.h"
#include "game/prompts/promo_badge.h"
#include "game/shell/game.h"
#include "game/shell/language_image.h"

namespace cw {
namespace {

// Built on the first call and kept until the program ends, so the address handed to the lookups
// stays valid. CARWASH_ASSET_DIR has to be defined by the build as the path of the built assets.
eng::Media& builtAssets() {
    static eng::Media media{eng::AssetPaths({CARWASH_ASSET_DIR})};
    return media;
}

// The expected names are bare stems; the test adds the folder and ".png". Car 2 and tile 13 have
// versions per language, while car 3 and tile 5 stand for the images that keep one file in every
// language.
struct Pick {
    std::string language;
    std::string settingsRate, moveOut, policeCar, otherCar, ratingTile, otherTile, badge;
};

TEST(LanguageImage, PicksTheLanguagesOwnFileOrThePlainOne) {
    const std::vector<Pick> picks = {
        {"de", "rate_de", "moveoutbutton_de", "object_mainbody_2_de", "object_mainbody_3", "lvlimg_13_de", "lvlimg_5",
         "werbeimg_de"},
        {"ja", "rate_ja", "moveoutbutton_ja", "object_mainbody_2_ja", "object_mainbody_3", "lvlimg_13_ja", "lvlimg_5",
         "werbeimg_ja"},
        {"th", "rate_th", "moveoutbutton_th", "object_mainbody_2_th", "object_mainbody_3", "lvlimg_13_th", "lvlimg_5",
         "werbeimg_th"},
        {"zh-Hant", "rate_zh-Hant", "moveoutbutton_zh-Hant", "object_mainbody_2_zh-Hant", "object_mainbody_3",
         "lvlimg_13_zh-Hant", "lvlimg_5", "werbeimg_zh-Hant"},
        {"ru", "rate_ru", "moveoutbutton_ru", "object_mainbody_2_ru", "object_mainbody_3", "lvlimg_13_ru", "lvlimg_5",
         "werbeimg_ru"},
        {"ar", "rate_ar", "moveoutbutton_ar", "object_mainbody_2_ar", "object_mainbody_3", "lvlimg_13_ar", "lvlimg_5",
         "werbeimg_ar"},
        // no images of its own: the plain files, as for English
        {"he", "rate", "moveoutbutton_en", "object_mainbody_2", "object_mainbody_3", "lvlimg_13", "lvlimg_5",
         "werbeimg"},
        {"en", "rate", "moveoutbutton_en", "object_mainbody_2", "object_mainbody_3", "lvlimg_13", "lvlimg_5",
         "werbeimg"},
    };
    auto* images = &builtAssets();
    const Layout layout;
    for (const auto& p : picks) {
        SCOPED_TRACE(p.language);
        EXPECT_EQ(languageImage(images, "images/settings/rate", p.language), "images/settings/" + p.settingsRate + ".png");
        // The last argument is the suffix of the plain file, for images whose English version is
        // not the bare stem. "de" gives moveoutbutton_de.png, and "he", which has no file, falls
        // back to moveoutbutton_en.png.
        EXPECT_EQ(languageImage(images, "images/levels_gfx/moveoutbutton", p.language, "_en"),
                  "images/levels_gfx/" + p.moveOut + ".png");
        EXPECT_EQ(carBodyImage(2, p.language, images), "images/washingobjects/" + p.policeCar + ".png");
        EXPECT_EQ(carBodyImage(3, p.language, images), "images/washingobjects/" + p.otherCar + ".png");
        EXPECT_EQ(mainmenu_load_data::tileImage(13, p.language, images), "images/mainmenu/" + p.ratingTile + ".png");
        EXPECT_EQ(mainmenu_load_data::tileImage(5, p.language, images), "images/mainmenu/" + p.otherTile + ".png");
        EXPECT_EQ(badgeChoice(1, p.language, layout, images).image, "werbung/" + p.badge + ".png");
    }
    // Without an asset lookup (nothing to ask) the plain file is the safe answer.
    EXPECT_EQ(languageImage(nullptr, "images/settings/rate", "de"), "images/settings/rate.png");
}

bool samePixels(const std::string& a, const std::string& b) {
    SDL_Surface* x = IMG_Load((std::string(CARWASH_ASSET_DIR) + "/" + a).c_str());
    SDL_Surface* y = IMG_Load((std::string(CARWASH_ASSET_DIR) + "/" + b).c_str());
    // A file that cannot be loaded has to fail here, because the function then returns false, and
    // its callers expect false.
    EXPECT_TRUE(x && y) << a << " / " << b;
    bool same = false;
    if (x && y) {
        // Both images are brought to the same four-byte pixel layout first, so files stored in
        // different formats can still compare equal.
        SDL_Surface* cx = SDL_ConvertSurfaceFormat(x, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* cy = SDL_ConvertSurfaceFormat(y, SDL_PIXELFORMAT_RGBA32, 0);
        same = cx->w == cy->w && cx->h == cy->h;
        // Rows are compared one at a time over width times 4 bytes, because the pitch may include
        // padding whose content means nothing. Images of different size skip the loop and count as
        // different.
        for (int r = 0; same && r < cx->h; ++r)
            same = std::memcmp(static_cast<uint8_t*>(cx->pixels) + r * cx->pitch,
                               static_cast<uint8_t*>(cy->pixels) + r * cy->pitch, size_t(cx->w) * 4) == 0;
        SDL_FreeSurface(cx);
        SDL_FreeSurface(cy);
    }
    // SDL_FreeSurface accepts null, so this also holds when only one of the two files was loaded.
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return same;
}

TEST(LanguageImage, EveryLanguagesFilesCarryTheirOwnWords) {
    // Each language listed here needs its own file for all seven stems below, in normal and @2x
    // size, so adding one calls for fourteen images.
    const std::vector<std::string> languages = {"fr", "es", "pt", "zh", "zh-Hant", "da", "fi", "it", "ja", "ko",
                                                "nl", "no", "ro", "ru", "sv", "th", "cs", "tr", "vi", "pl", "ar"};
    // (stem, plain suffix): images whose every word differs from the English one in each language
    const std::vector<std::pair<std::string, std::string>> worded = {
        {"images/settings/popup", ""},           {"images/settings/rate", ""},
        {"images/settings/setstartozero", ""},   {"images/levels_gfx/moveoutbutton", "_en"},
        {"images/mainmenu/lvlimg_13", ""},       {"images/mainmenu/helpscreens/helpscreen", "_en"},
        {"werbung/werbeimg2", ""},
    };
    for (const auto& lang : languages)
        for (const auto& [stem, plain] : worded) {
            SCOPED_TRACE(stem + " " + lang);
            // For "fr" and the moveout button this compares moveoutbutton_fr.png with
            // moveoutbutton_en.png. An English picture merely copied under the French name has
            // equal pixels and fails.
            EXPECT_FALSE(samePixels(stem + "_" + lang + ".png", stem + plain + ".png"));
            EXPECT_FALSE(samePixels(stem + "_" + lang + "@2x.png", stem + plain + "@2x.png"));
        }
}

}  // namespace
}  // namespace cw
