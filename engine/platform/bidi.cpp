#include "engine/platform/bidi.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/utf8.h"

#ifdef CARWASH_HAVE_FRIBIDI
#include <fribidi.h>
#endif

namespace eng {
namespace {

bool isDigit(uint32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 0x0660 && cp <= 0x0669) || (cp >= 0x06F0 && cp <= 0x06F9);
}

// Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic and their presentation forms; their digits
// run left to right.
bool isRightToLeft(uint32_t cp) {
    if (isDigit(cp)) return false;
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF) ||
           (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF);
}

// Letters of the left-to-right scripts; spaces, punctuation and symbols take their neighbours' direction.
bool isLeftToRight(uint32_t cp) {
    if (isRightToLeft(cp) || isDigit(cp)) return false;
    if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
    const bool punctuation = (cp >= 0x80 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 ||
                             (cp >= 0x2000 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x3003) ||
                             (cp >= 0xFE30 && cp <= 0xFE4F);
    return !punctuation;
}

struct Letter {
    uint32_t cp;
    size_t offset;
};

std::vector<Letter> decode(std::string_view s) {
    std::vector<Letter> out;
    for (size_t i = 0; i < s.size();) {
        const size_t at = i;
        out.push_back({nextCodePoint(s, i), at});
    }
    return out;
}

#ifdef CARWASH_HAVE_FRIBIDI
std::vector<int> levelsOf(const std::vector<Letter>& letters, bool rightToLeft) {
    const auto n = static_cast<FriBidiStrIndex>(letters.size());
    std::vector<FriBidiChar> text(letters.size());
    for (size_t i = 0; i < letters.size(); ++i) text[i] = letters[i].cp;
    std::vector<FriBidiCharType> types(letters.size());
    std::vector<FriBidiBracketType> brackets(letters.size());
    std::vector<FriBidiLevel> levels(letters.size());
    fribidi_get_bidi_types(text.data(), n, types.data());
    fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
    FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    std::vector<int> out(letters.size(), rightToLeft ? 1 : 0);
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
        return out;
    std::copy(levels.begin(), levels.end(), out.begin());
    return out;
}
#else
// Without FriBiDi: letters keep their script's direction, digits run left to right, and what has no
// direction of its own takes that of its neighbours when they agree, else the paragraph's. Enough for
// words, numbers and punctuation; explicit embeddings and brackets are left out.
std::vector<int> levelsOf(const std::vector<Letter>& letters, bool rightToLeft) {
    enum Dir { Neutral, Ltr, Rtl };
    std::vector<Dir> dir(letters.size(), Neutral);
    for (size_t i = 0; i < letters.size(); ++i) {
        const uint32_t cp = letters[i].cp;
        dir[i] = isRightToLeft(cp) ? Rtl : (isLeftToRight(cp) || isDigit(cp)) ? Ltr : Neutral;
    }
    const Dir base = rightToLeft ? Rtl : Ltr;
    for (size_t i = 0; i < dir.size();) {
        if (dir[i] != Neutral) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < dir.size() && dir[j] == Neutral) ++j;
        const Dir before = i == 0 ? base : dir[i - 1];
        const Dir after = j == dir.size() ? base : dir[j];
        std::fill(dir.begin() + long(i), dir.begin() + long(j), before == after ? before : base);
        i = j;
    }
    std::vector<int> out(letters.size());
    for (size_t i = 0; i < dir.size(); ++i)
        out[i] = rightToLeft ? (dir[i] == Rtl ? 1 : 2) : (dir[i] == Rtl ? 1 : 0);
    return out;
}
#endif

}  // namespace

bool hasRightToLeft(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        // Every such letter is encoded from 0xD6 (U+0590) or in the three- and four-byte forms.
        if (static_cast<unsigned char>(utf8[i]) < 0xD6) {
            ++i;
            continue;
        }
        if (isRightToLeft(nextCodePoint(utf8, i))) return true;
    }
    return false;
}

bool startsRightToLeft(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = nextCodePoint(utf8, i);
        if (isRightToLeft(cp)) return true;
        if (isLeftToRight(cp)) return false;
    }
    return false;
}

std::vector<DirectionRun> visualRuns(std::string_view line, bool rightToLeft) {
    const std::vector<Letter> letters = decode(line);
    if (letters.empty()) return {};
    const std::vector<int> levels = levelsOf(letters, rightToLeft);

    struct Run {
        DirectionRun run;
        int level;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < letters.size(); ++i) {
        const size_t end = i + 1 < letters.size() ? letters[i + 1].offset : line.size();
        if (!runs.empty() && runs.back().level == levels[i])
            runs.back().run.end = end;
        else
            runs.push_back({{letters[i].offset, end, levels[i] % 2 == 1}, levels[i]});
    }
    // From the highest level down to the lowest odd one, every stretch of runs at that level or above
    // turns round.
    int highest = 0, lowestOdd = 1 << 30;
    for (const Run& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
    }
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            i = j;
        }
    }
    std::vector<DirectionRun> out;
    out.reserve(runs.size());
    for (const Run& r : runs) out.push_back(r.run);
    return out;
}

}  // namespace eng
