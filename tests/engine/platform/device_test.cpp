/*
 * Checks how Device turns locale names and environment variables into a language and an ordered
 * list of languages. The tests hand detect an option and a lookup function over a map, so results
 * do not depend on the machine's own environment. A non-empty option wins; otherwise the locale
 * variables are consulted, and LANGUAGE can put further entries in front.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace eng {
namespace {

// The language is the part before the first separator (_ - . or @), in lower case: "DE" gives
// "de". Names without a usable code, such as "C", "12_34", "german" or an empty string, fall back
// to "en".
TEST(Device, LanguageFromLocaleNames) {
    struct Case {
        const char* locale;
        const char* lang;
    } cases[] = {{"de_DE.UTF-8", "de"}, {"fr_FR", "fr"},   {"pt-BR", "pt"}, {"zh_CN.GB2312", "zh"},
                 {"sr@latin", "sr"},    {"ru", "ru"},      {"DE", "de"},    {"C", "en"},
                 {"POSIX", "en"},       {"C.UTF-8", "en"}, {"", "en"},      {"12_34", "en"},
                 {"german", "en"}};
    for (const Case& c : cases) EXPECT_EQ(Device::languageOf(c.locale), c.lang) << c.locale;
}

TEST(Device, OptionFirstThenLcAllLcMessagesLang) {
    using Env = std::map<std::string, std::string>;
    auto detect = [](const std::string& option, Env env) {
        return Device::detect(option,
                              [env](const char* k) -> const char* {
                                  // Static, so the returned pointer outlives the call. The next
                                  // successful lookup overwrites it, so a value must be copied
                                  // before another variable is asked for.
                                  static std::string v;
                                  auto it = env.find(k);
                                  // Null stands for an unset variable, which is distinct from one
                                  // set to an empty string.
                                  if (it == env.end()) return nullptr;
                                  v = it->second;
                                  return v.c_str();
                              })
            .language;
    };
    Env all{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "th_TH"}};
    EXPECT_EQ(detect("de", all), "de");
    EXPECT_EQ(detect("", all), "ja");
    EXPECT_EQ(detect("", {{"LC_MESSAGES", "ko_KR"}, {"LANG", "th_TH"}}), "ko");
    // An empty LC_ALL counts as unset, so the search goes on to LANG.
    EXPECT_EQ(detect("", {{"LC_ALL", ""}, {"LANG", "th_TH"}}), "th");
    // A set "C" decides: the later variables are not consulted.
    EXPECT_EQ(detect("", {{"LC_ALL", "C"}, {"LANG", "de_DE"}}), "en");
    EXPECT_EQ(detect("", {}), "en");
}

TEST(Device, LanguagePriorityListRegionsAndScripts) {
    using Env = std::map<std::string, std::string>;
    auto detect = [](const std::string& option, Env env) {
        return Device::detect(option, [env](const char* k) -> const char* {
            static std::string v;
            auto it = env.find(k);
            if (it == env.end()) return nullptr;
            v = it->second;
            return v.c_str();
        });
    };
    // LANGUAGE entries come first and the locale's own language last; empty and "C" entries are
    // dropped, so ":C:de" with it_IT gives de, it. For Chinese a written script outranks the
    // region: zh_Hant_CN is zh-Hant and zh_Hans_TW is zh. Duplicates stay, hence zh twice in that
    // case.
    struct Case {
        const char* option;
        Env env;
        std::vector<std::string> languages;
    } cases[] = {
        {"", {{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}, {"de", "en"}},
        {"", {{"LANGUAGE", "sr:de_AT:fr"}, {"LANG", "en_US.UTF-8"}}, {"sr", "de", "fr", "en"}},
        {"", {{"LANGUAGE", ":C:de"}, {"LC_ALL", "it_IT"}}, {"de", "it"}},
        // GNU gettext's rule: under the C locale the list is not looked at.
        {"", {{"LANGUAGE", "de"}, {"LANG", "C"}}, {"en"}},
        {"", {{"LANGUAGE", "de"}}, {"en"}},
        {"", {{"LANG", "zh_TW.UTF-8"}}, {"zh-Hant"}},
        {"", {{"LANG", "zh_HK"}}, {"zh-Hant"}},
        {"", {{"LANG", "zh_CN.UTF-8"}}, {"zh"}},
        {"", {{"LANGUAGE", "zh_Hant_CN:zh_Hans_TW"}, {"LANG", "zh_SG"}}, {"zh-Hant", "zh", "zh"}},
        {"", {{"LANG", "pt_BR.UTF-8"}}, {"pt"}},
        {"", {{"LANG", "nb_NO.UTF-8"}}, {"no"}},
        {"zh-Hant", {{"LANGUAGE", "de"}, {"LANG", "fr_FR"}}, {"zh-Hant"}},
        {"zh_TW", {}, {"zh-Hant"}},
        {"C", {}, {"en"}},
    };
    for (const Case& c : cases) {
        Device d = detect(c.option, c.env);
        EXPECT_EQ(d.languages, c.languages) << c.option << " / " << c.env.size() << " variables";
        // The single language is the head of the list, so both fields must be kept in step.
        EXPECT_EQ(d.language, c.languages.front());
    }
}

TEST(Device, DesktopPlatformHasANameAndAModel) {
    Device d = Device::detect("en");
    // Ties this test to a Linux build; another desktop platform would need its own expected name.
    EXPECT_EQ(d.platformName, "Linux");
    EXPECT_FALSE(d.model.empty());
}

}  // namespace
}  // namespace eng
