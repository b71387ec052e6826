#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <map>

namespace eng {
namespace {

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
                                  static std::string v;
                                  auto it = env.find(k);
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
    EXPECT_EQ(detect("", {{"LC_ALL", ""}, {"LANG", "th_TH"}}), "th");
    // A set "C" decides: the later variables are not consulted.
    EXPECT_EQ(detect("", {{"LC_ALL", "C"}, {"LANG", "de_DE"}}), "en");
    EXPECT_EQ(detect("", {}), "en");
}

TEST(Device, DesktopPlatformHasANameAndAModel) {
    Device d = Device::detect("en");
    EXPECT_EQ(d.platformName, "Linux");
    EXPECT_FALSE(d.model.empty());
}

}  // namespace
}  // namespace eng
