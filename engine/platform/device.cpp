#include "engine/platform/device.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace eng {

std::string Device::languageOf(std::string_view locale) {
    size_t end = locale.find_first_of("_-.@");
    std::string_view lang = locale.substr(0, end);
    if (lang.size() < 2 || lang.size() > 3) return "en";
    std::string out;
    for (char c : lang) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return "en";
        out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

Device Device::detect(const std::string& languageOption, const Env& env) {
    Env get = env ? env : Env([](const char* k) -> const char* { return std::getenv(k); });
    Device d;
    if (!languageOption.empty()) {
        d.language = languageOf(languageOption);
    } else {
        // The first variable that is set decides, as in POSIX locale lookup, even if it says "C".
        for (const char* key : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = get(key);
            if (v && *v) {
                d.language = languageOf(v);
                break;
            }
        }
    }
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::getline(product, d.model);
    if (d.model.empty()) {
        utsname u{};
        d.model = uname(&u) == 0 ? u.machine : "PC";
    }
    return d;
}

}  // namespace eng
