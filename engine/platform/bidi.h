#pragma once
#include <string_view>
#include <vector>

namespace eng {

// A stretch of a line written in one direction: bytes [begin, end) of the line.
struct DirectionRun {
    size_t begin = 0, end = 0;
    bool rightToLeft = false;
    friend bool operator==(const DirectionRun&, const DirectionRun&) = default;
};

// Whether the text holds a letter of a right-to-left script (Arabic, Hebrew and their neighbours). Text
// without one is drawn the plain way.
bool hasRightToLeft(std::string_view utf8);

// A paragraph reads right to left when its first letter with a direction of its own does: an Arabic
// question that ends in "Google Play" is still an Arabic paragraph.
bool startsRightToLeft(std::string_view utf8);

// One line's runs in the order they are drawn, left to right, by the Unicode bidirectional algorithm
// (numbers and Latin words inside Arabic keep their own order). rightToLeft: the paragraph's direction,
// given by its whole text, since a wrapped line may start with a word of the other direction.
std::vector<DirectionRun> visualRuns(std::string_view line, bool rightToLeft);

}  // namespace eng
