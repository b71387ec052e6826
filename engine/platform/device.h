#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// What the game asks of the device: its language (ISO 639-1), platform name and model.
struct Device {
    std::string language = "en";
    std::string platformName = "Linux";
    std::string model;

    using Env = std::function<const char*(const char*)>;
    // languageOption: --lang when given; otherwise LC_ALL, LC_MESSAGES, LANG, the first one set.
    static Device detect(const std::string& languageOption = {}, const Env& env = {});

    // "de_DE.UTF-8" -> "de", "pt-BR" -> "pt", "C", "POSIX", "" or anything not a language -> "en".
    static std::string languageOf(std::string_view locale);
};

}  // namespace eng
