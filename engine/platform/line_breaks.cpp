#include "engine/platform/line_breaks.h"

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/platform/fonts.h"
#include "engine/platform/utf8.h"

#ifdef CARWASH_HAVE_LIBTHAI
#include <thai/thbrk.h>
#include <thai/thwbrk.h>
#endif

namespace eng {
namespace {

bool isThai(uint32_t cp) { return cp >= 0x0E00 && cp <= 0x0E7F; }

// Characters that each stand alone as a "word" for breaking: Han, kana, CJK punctuation and full-width forms.
bool breaksAround(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool combining(uint32_t cp) {
    return cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E) ||
           (cp >= 0x0300 && cp <= 0x036F);
}

// Never at the start of a line.
bool closing(uint32_t cp) {
    return cp == 0x3001 || cp == 0x3002 || cp == 0xFF01 || cp == 0xFF0C || cp == 0xFF1F || cp == 0xFF09 ||
           cp == 0x300D || cp == 0x300F || cp == 0x30FC || cp == '!' || cp == '?' || cp == '.' || cp == ',' ||
           cp == ')' || cp == ':' || cp == ';' || cp == 0x061F || cp == 0x060C || cp == 0x061B;
}

// Never at the end of a line.
bool opening(uint32_t cp) { return cp == 0xFF08 || cp == 0x300C || cp == 0x300E || cp == '(' || cp == '"'; }

struct CodePoint {
    uint32_t cp;
    size_t offset;
};

#ifdef CARWASH_HAVE_LIBTHAI
// The dictionary is loaded once; libthai's breaker is not safe to share between threads.
std::vector<size_t> thaiWordStarts(const std::vector<CodePoint>& run) {
    static std::mutex lock;
    static std::unique_ptr<ThBrk, void (*)(ThBrk*)> brk(th_brk_new(nullptr), th_brk_delete);
    std::vector<thwchar_t> wide;
    for (const auto& c : run) wide.push_back(static_cast<thwchar_t>(c.cp));
    wide.push_back(0);
    std::vector<int> pos(run.size() + 1);
    int n = 0;
    {
        std::lock_guard guard(lock);
        if (brk) n = th_brk_wc_find_breaks(brk.get(), wide.data(), pos.data(), pos.size());
    }
    std::vector<size_t> starts;
    for (int k = 0; k < n; ++k)
        if (pos[size_t(k)] > 0 && size_t(pos[size_t(k)]) < run.size()) starts.push_back(size_t(pos[size_t(k)]));
    if (!brk) {  // no dictionary: break between letters, never before a mark
        for (size_t k = 1; k < run.size(); ++k)
            if (!combining(run[k].cp)) starts.push_back(k);
    }
    return starts;
}
#else
std::vector<size_t> thaiWordStarts(const std::vector<CodePoint>& run) {
    std::vector<size_t> starts;
    for (size_t k = 1; k < run.size(); ++k)
        if (!combining(run[k].cp)) starts.push_back(k);
    return starts;
}
#endif

}  // namespace

std::vector<size_t> lineBreakOpportunities(std::string_view utf8) {
    std::vector<CodePoint> cps;
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        cps.push_back({nextCodePoint(utf8, i), at});
    }
    std::vector<bool> allowed(cps.size(), false);  // allowed[k]: a break may come before cps[k]
    for (size_t k = 1; k < cps.size(); ++k) {
        const uint32_t prev = cps[k - 1].cp, cur = cps[k].cp;
        if (prev == ' ' && cur != ' ') allowed[k] = true;
        else if ((breaksAround(prev) || breaksAround(cur)) && cur != ' ' && prev != ' ') allowed[k] = true;
    }
    // Thai runs get their word boundaries from the dictionary.
    for (size_t k = 0; k < cps.size();) {
        if (!isThai(cps[k].cp)) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < cps.size() && isThai(cps[end].cp)) ++end;
        std::vector<CodePoint> run(cps.begin() + long(k), cps.begin() + long(end));
        for (size_t s : thaiWordStarts(run)) allowed[k + s] = true;
        k = end;
    }
    std::vector<size_t> out;
    for (size_t k = 1; k < cps.size(); ++k) {
        const uint32_t prev = cps[k - 1].cp, cur = cps[k].cp;
        if (!allowed[k] || combining(cur) || closing(cur) || opening(prev)) continue;
        out.push_back(cps[k].offset);
    }
    return out;
}

std::string breakUnspacedLines(const std::string& utf8, float maxWidth,
                               const std::function<float(const std::string&)>& widthOf) {
    // Arabic is spaced like Latin: the renderer's word wrap serves it.
    const Script script = scriptOf(utf8);
    if (maxWidth <= 0 || script == Script::Latin || script == Script::Arabic) return utf8;
    std::string out;
    // Each paragraph on its own; explicit newlines stay.
    size_t start = 0;
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        const std::string para = utf8.substr(start, end - start);
        std::vector<size_t> cuts = lineBreakOpportunities(para);
        cuts.push_back(para.size());
        std::string line;
        size_t from = 0;
        for (size_t cut : cuts) {
            std::string piece = para.substr(from, cut - from);
            from = cut;
            std::string trial = line + piece;
            // Trailing spaces hang past the edge: measure without them.
            std::string measured = trial;
            while (!measured.empty() && measured.back() == ' ') measured.pop_back();
            if (!line.empty() && widthOf(measured) > maxWidth) {
                while (!line.empty() && line.back() == ' ') line.pop_back();
                out += line + "\n";
                line = piece;
            } else {
                line = trial;
            }
        }
        out += line;
        if (end == utf8.size()) break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

}  // namespace eng
