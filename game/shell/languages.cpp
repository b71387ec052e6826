#include "game/shell/languages.h"

#include <algorithm>
#include <array>

namespace cw {
namespace {

constexpr std::array<std::string_view, 22> kTextLanguages{"en", "de", "fr", "es", "pt", "zh", "zh-Hant", "da",
                                                          "fi", "it", "ja", "ko", "nl", "no", "ro", "ru",
                                                          "sv", "th", "cs", "tr", "vi", "pl"};

}  // namespace

bool hasTexts(std::string_view tag) {
    return std::find(kTextLanguages.begin(), kTextLanguages.end(), tag) != kTextLanguages.end();
}

std::string chooseTextLanguage(const std::vector<std::string>& deviceLanguages) {
    for (const std::string& tag : deviceLanguages)
        if (hasTexts(tag)) return tag;
    return deviceLanguages.empty() ? "en" : deviceLanguages.front();
}

}  // namespace cw
