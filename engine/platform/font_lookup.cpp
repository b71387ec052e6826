/*
 * Asks fontconfig for the closest font to a wanted family, language and weight, then accepts it
 * only if its format and letters fit. Results for the system configuration are cached per script
 * and weight under a mutex; a caller's own configuration file is loaded, used and destroyed within
 * the call, past the cache.
 */
#include "engine/platform/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

// The family is only a preference given to the matcher; the letters are the hard condition,
// checked on the font that comes back.
struct Want {
    const char* family;  // the face the game was drawn with, when installed
    const char* lang;
    std::vector<FcChar32> letters;  // a face without all of these does not serve
};

Want wantFor(Script s) {
    switch (s) {
        case Script::Cjk: return {"Noto Sans CJK SC", "zh-cn", {0x661F, 0x3042, 0xBCC4}};
        // Thai texts carry Latin punctuation: the face must have both.
        case Script::Thai: return {"Loma", "th", {0x0E14, 0x0E32, '!', '?'}};
        // Arabic texts carry the Arabic question mark and comma.
        case Script::Arabic: return {"Noto Sans Arabic", "ar", {0x0628, 0x0644, 0x0646, 0x061F, 0x060C, '!'}};
        case Script::Latin: break;
    }
    // Latin is also the default, and its sample reaches past ASCII into Greek and Cyrillic, so a
    // face with only basic Latin letters is refused.
    return {"DejaVu Sans", "en", {'A', 0x00DF, 0x0416, 0x03A9, 0x1EA1}};
}

std::string match(FcConfig* config, Script script, bool bold) {
    const Want want = wantFor(script);
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(want.lang));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    // The pattern holds its own copy of the language set, so this one can be released now.
    FcLangSetDestroy(langs);
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions have to come before FcFontMatch: they apply the configuration's rules and
    // fill in the properties left unset.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!font) return {};

    std::string file;
    FcChar8* path = nullptr;
    FcChar8* format = nullptr;
    FcCharSet* chars = nullptr;
    const bool usable = FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch &&
                        FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                        FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch;
    // FcFontMatch returns the nearest font even when nothing really fits, so a Thai request can
    // yield a face without Thai letters. One missing letter leaves file empty. The strings belong
    // to font, so the path is copied before the pattern is destroyed.
    if (usable) {
        const std::string fmt = reinterpret_cast<const char*>(format);
        bool covers = fmt == "TrueType" || fmt == "CFF";
        for (FcChar32 c : want.letters) covers = covers && FcCharSetHasChar(chars, c);
        if (covers) file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(font);
    return file;
}

}  // namespace

std::string systemFontFor(Script script, bool bold, const std::string& configFile) {
    if (!configFile.empty()) {
        FcConfig* config = FcConfigCreate();
        std::string file;
        if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) &&
            FcConfigBuildFonts(config))
            file = match(config, script, bold);
        FcConfigDestroy(config);
        return file;
    }
    static std::mutex mutex;
    static std::map<std::pair<Script, bool>, std::string> known;
    // Held during the match too, so threads asking for the same key at once do the search a single
    // time.
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(script, bold);
    if (auto it = known.find(key); it != known.end()) return it->second;
    std::string file;
    if (FcInit()) file = match(FcConfigGetCurrent(), script, bold);
    // An empty result is remembered as well, so a font installed while the program runs isn't
    // noticed for a key already asked.
    known[key] = file;
    return file;
}

}  // namespace eng
