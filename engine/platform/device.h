#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What the game asks of the device: its languages, platform name and model.
struct Device {
    // The first of `languages`: an ISO 639-1 code, with "-Hant" for Traditional Chinese ("zh-Hant").
    std::string language = "en";
    // The user's languages, most wanted first: --lang alone when given; otherwise the entries of the GNU
    // priority list LANGUAGE, then the locale (LC_ALL, LC_MESSAGES, LANG, the first one set). Never empty.
    std::vector<std::string> languages{"en"};
    std::string platformName = "Linux";
    std::string model;

    using Env = std::function<const char*(const char*)>;
    static Device detect(const std::string& languageOption = {}, const Env& env = {});

    // "de_DE.UTF-8" -> "de", "pt-BR" -> "pt", "C", "POSIX", "" or anything not a language -> "en".
    static std::string languageOf(std::string_view locale);
    // Like languageOf, but keeps the script where the game's texts differ by it: "zh_TW", "zh_HK", "zh_MO",
    // "zh-Hant" and "zh_TW.UTF-8" -> "zh-Hant"; "zh_CN", "zh-Hans", "zh_SG" -> "zh". Empty when the name is
    // no language ("C", "POSIX", "", "german").
    static std::string languageTagOf(std::string_view locale);
    // The language part of a tag: "zh-Hant" -> "zh".
    static std::string baseLanguage(std::string_view tag);
};

}  // namespace eng
