#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// The language tags the game has words of its own for (alerts, popups); "zh-Hant" is Traditional Chinese,
// "ar" is written right to left.
std::span<const std::string_view> textLanguages();
bool hasTexts(std::string_view tag);

// The device's first language the game has words for, else its first language (which then reads English):
// a German speaker whose list is "sr:de" reads German.
std::string chooseTextLanguage(const std::vector<std::string>& deviceLanguages);

// Whether the words of a tag read from the right (Arabic): rows of buttons run that way too.
bool readsRightToLeft(std::string_view tag);

// Where in a table of texts, given as its language tags, a tag's words are: the exact tag, else its
// language ("zh-Hant" has words of its own, "de-CH" reads "de"), else English. The table must hold "en".
size_t textIndex(std::span<const char* const> tags, std::string_view tag);

// A table's words for a tag: one entry per tag of `tags`, in the same order.
template <class Texts, size_t N>
const Texts& textsFor(const std::array<const char*, N>& tags, const Texts (&texts)[N], std::string_view tag) {
    return texts[textIndex(tags, tag)];
}

}  // namespace cw
