/*
 * Matches language tags against the fixed list of languages that have texts, and finds where a
 * tag's words stand in a table. Choosing and checking a language compare whole tags, while the
 * table lookup and the reading direction also cut a tag at its first hyphen.
 */
#include "game/shell/languages.h"

#include <algorithm>
#include <array>

namespace cw {
namespace {

constexpr std::array<std::string_view, 23> kTextLanguages{"en", "de", "fr", "es", "pt", "zh", "zh-Hant", "da",
                                                          "fi", "it", "ja", "ko", "nl", "no", "ro", "ru",
                                                          "sv", "th", "cs", "tr", "vi", "pl", "ar"};

}  // namespace

std::span<const std::string_view> textLanguages() { return kTextLanguages; }

bool hasTexts(std::string_view tag) {
    return std::find(kTextLanguages.begin(), kTextLanguages.end(), tag) != kTextLanguages.end();
}

std::string chooseTextLanguage(const std::vector<std::string>& deviceLanguages) {
    // Whole tags are compared, so {"de-CH", "fr"} gives "fr", not "de".
    for (const std::string& tag : deviceLanguages)
        if (hasTexts(tag)) return tag;
    return deviceLanguages.empty() ? "en" : deviceLanguages.front();
}

bool readsRightToLeft(std::string_view tag) { return tag.substr(0, tag.find('-')) == "ar"; }

size_t textIndex(std::span<const char* const> tags, std::string_view tag) {
    auto find = [&](std::string_view want) {
        return size_t(std::find(tags.begin(), tags.end(), want) - tags.begin());
    };
    // A table without "zh-Hant" gives that tag its "zh" entry; an empty tag skips both tries and
    // reads English.
    for (std::string_view want : {tag, tag.substr(0, tag.find('-'))})
        if (!want.empty())
            if (size_t i = find(want); i < tags.size()) return i;
    // Every table ends with English; the texts' tests hold them to it.
    const size_t en = find("en");
    return en < tags.size() ? en : tags.size() - 1;
}

}  // namespace cw
