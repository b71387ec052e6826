#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Byte offsets in utf8 (ascending, never 0) before which a line may break: after a space; between Chinese
// or Japanese characters (never before closing punctuation or a combining mark); between Thai words as a
// dictionary finds them. Words of spaced scripts, Latin words inside CJK text and Korean words (Korean is
// spaced) are never split.
std::vector<size_t> lineBreakOpportunities(std::string_view utf8);

// Breaks text with unspaced scripts (Chinese, Japanese, Thai) into lines of at most maxWidth at those
// opportunities, joined by newlines; a word wider than maxWidth stays whole on its own line. Text in spaced
// scripts alone (Latin, Cyrillic, Arabic, ...) is returned as it is, for the renderer's word wrap.
std::string breakUnspacedLines(const std::string& utf8, float maxWidth,
                               const std::function<float(const std::string&)>& widthOf);

}  // namespace eng
