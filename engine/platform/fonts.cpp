/*
 * Chooses font files for text by its script: the system's font lookup comes first, then the
 * packaged files that are installed. One entry point picks a single file for a given text, the
 * other lists a face per script for text that mixes them.
 */
#include "engine/platform/fonts.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "engine/platform/font_lookup.h"
#include "engine/platform/utf8.h"

namespace eng {
namespace {

// Covers Hangul, kana and full-width forms besides the Chinese characters, since one face serves
// them all.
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

// The first character from a non-Latin group decides, and nextCodePoint moves i forward. In "Hi 中"
// the first three characters match nothing and U+4E2D gives Cjk. Empty text, or text in a script
// not tested here, such as Hebrew, counts as Latin.
Script scriptOf(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0x0E00 && cp <= 0x0E7F) return Script::Thai;
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
            (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return Script::Arabic;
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
        case Script::Arabic:
            want = bold ? FontFiles::kArabicBold : FontFiles::kArabic;
            break;
        case Script::Latin:
            break;
    }
    // Goes from the script's own file to Latin in the same weight, then regular Latin. Bold Thai
    // tries kThaiBold, kLatinBold, kLatin; the later ones may lack the script's letters. With none
    // installed the result is empty.
    for (const char* f : {want, bold ? FontFiles::kLatinBold : FontFiles::kLatin, FontFiles::kLatin})
        if (installed(f)) return f;
    return {};
}

// Latin leads, so a renderer trying the faces in order reaches the others only for letters it
// lacks.
std::vector<std::string> fontFallbackChain(bool bold) {
    std::vector<std::string> out;
    const std::pair<Script, const char*> faces[] = {{Script::Latin, bold ? FontFiles::kLatinBold : FontFiles::kLatin},
                                                    {Script::Cjk, bold ? FontFiles::kCjkBold : FontFiles::kCjk},
                                                    {Script::Thai, bold ? FontFiles::kThaiBold : FontFiles::kThai},
                                                    {Script::Arabic, bold ? FontFiles::kArabicBold : FontFiles::kArabic}};
    for (const auto& [script, packaged] : faces) {
        std::string f = systemFontFor(script, bold);
        if (f.empty() && installed(packaged)) f = packaged;
        // One file can serve several scripts, so a repeat is dropped and the earlier position
        // kept. Scripts without a file are skipped, which means the list can be shorter than four,
        // or empty.
        if (!f.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
    return out;
}


}  // namespace eng
