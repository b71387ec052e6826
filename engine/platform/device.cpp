#include "engine/platform/device.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace eng {
namespace {

std::string lower(std::string_view s) {
    std::string out;
    for (char c : s) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits "ll_RR.charset@modifier" or "ll-Script-RR" into its parts after the language.
std::vector<std::string> subtags(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string Device::languageTagOf(std::string_view locale) {
    auto parts = subtags(locale);
    const std::string& lang = parts.front();
    if (lang.size() < 2 || lang.size() > 3) return {};
    for (char c : lang)
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    // Norwegian desktops say Bokmål or Nynorsk; the game's texts call both "no".
    if (lang == "nb" || lang == "nn") return "no";
    if (lang == "zh") {
        // A script subtag wins over the region; without one, the regions that write Traditional letters.
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "hant") return "zh-Hant";
            if (parts[i] == "hans") return "zh";
        }
        for (size_t i = 1; i < parts.size(); ++i)
            if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return "zh-Hant";
    }
    return lang;
}

std::string Device::languageOf(std::string_view locale) {
    std::string tag = languageTagOf(locale);
    return tag.empty() ? "en" : baseLanguage(tag);
}

std::string Device::baseLanguage(std::string_view tag) {
    return std::string(tag.substr(0, tag.find('-')));
}

Device Device::detect(const std::string& languageOption, const Env& env) {
    Env get = env ? env : Env([](const char* k) -> const char* { return std::getenv(k); });
    Device d;
    d.languages.clear();
    if (!languageOption.empty()) {
        std::string tag = languageTagOf(languageOption);
        d.languages.push_back(tag.empty() ? "en" : tag);
    } else {
        // The first variable that is set decides, as in POSIX locale lookup, even if it says "C".
        std::string locale;
        for (const char* key : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = get(key);
            if (v && *v) {
                locale = v;
                break;
            }
        }
        const std::string localeTag = languageTagOf(locale);
        // As GNU gettext does, LANGUAGE is a list of preferences and is ignored under the "C" locale.
        const char* list = get("LANGUAGE");
        if (!localeTag.empty() && list) {
            std::string_view rest(list);
            while (!rest.empty()) {
                size_t colon = rest.find(':');
                std::string tag = languageTagOf(rest.substr(0, colon));
                if (!tag.empty()) d.languages.push_back(tag);
                rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            }
        }
        d.languages.push_back(localeTag.empty() ? "en" : localeTag);
    }
    d.language = d.languages.front();
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::getline(product, d.model);
    if (d.model.empty()) {
        utsname u{};
        d.model = uname(&u) == 0 ? u.machine : "PC";
    }
    return d;
}

}  // namespace eng
