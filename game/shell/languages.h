#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// The language tags the game has words of its own for (alerts, popups); "zh-Hant" is Traditional Chinese.
bool hasTexts(std::string_view tag);

// The device's first language the game has words for, else its first language (which then reads English):
// a German speaker whose list is "sr:de" reads German.
std::string chooseTextLanguage(const std::vector<std::string>& deviceLanguages);

}  // namespace cw
