#include "engine/platform/fonts.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "engine/platform/font_lookup.h"

namespace eng {
namespace {

// Decodes the next code point; malformed bytes read as U+FFFD and advance by one.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + size_t(k) >= s.size() || (byte(i + size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

bool isCjk(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
           (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool installed(const char* path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

Script scriptOf(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0x0E00 && cp <= 0x0E7F) return Script::Thai;
        if (isCjk(cp)) return Script::Cjk;
    }
    return Script::Latin;
}

std::string fontFileFor(std::string_view utf8, bool bold) {
    const Script script = scriptOf(utf8);
    if (std::string system = systemFontFor(script, bold); !system.empty()) return system;
    const char* want = bold ? FontFiles::kLatinBold : FontFiles::kLatin;
    switch (script) {
        case Script::Cjk:
            want = bold ? FontFiles::kCjkBold : FontFiles::kCjk;
            break;
        case Script::Thai:
            want = bold ? FontFiles::kThaiBold : FontFiles::kThai;
            break;
        case Script::Latin:
            break;
    }
    for (const char* f : {want, bold ? FontFiles::kLatinBold : FontFiles::kLatin, FontFiles::kLatin})
        if (installed(f)) return f;
    return {};
}

std::vector<std::string> fontFallbackChain(bool bold) {
    std::vector<std::string> out;
    const std::pair<Script, const char*> faces[] = {{Script::Latin, bold ? FontFiles::kLatinBold : FontFiles::kLatin},
                                                    {Script::Cjk, bold ? FontFiles::kCjkBold : FontFiles::kCjk},
                                                    {Script::Thai, bold ? FontFiles::kThaiBold : FontFiles::kThai}};
    for (const auto& [script, packaged] : faces) {
        std::string f = systemFontFor(script, bold);
        if (f.empty() && installed(packaged)) f = packaged;
        if (!f.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
    return out;
}

std::string breakUnspacedLines(const std::string& utf8, float maxWidth,
                               const std::function<float(const std::string&)>& widthOf) {
    if (maxWidth <= 0 || scriptOf(utf8) == Script::Latin) return utf8;
    // Thai vowel and tone marks sit on the letter before them.
    auto combining = [](uint32_t cp) {
        return cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E) ||
               (cp >= 0x0300 && cp <= 0x036F);
    };
    // Closing punctuation never starts a line.
    auto closing = [](uint32_t cp) {
        return cp == 0x3001 || cp == 0x3002 || cp == 0xFF01 || cp == 0xFF0C || cp == 0xFF1F || cp == '!' ||
               cp == '?' || cp == '.' || cp == ',';
    };
    std::string out, line;
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        uint32_t cp = nextCodePoint(utf8, i);
        std::string ch = utf8.substr(start, i - start);
        if (cp == '\n') {
            out += line + "\n";
            line.clear();
            continue;
        }
        if (!line.empty() && !combining(cp) && !closing(cp) && widthOf(line + ch) > maxWidth) {
            out += line + "\n";
            line.clear();
            if (cp == ' ') continue;
        }
        line += ch;
    }
    return out + line;
}

}  // namespace eng
