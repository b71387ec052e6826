/*
 * Turns the star total into file text and back, and adds to it, holding each result between 0 and
 * INT_MAX.
 */
#include "game/shell/star_file.h"

#include <climits>

namespace cw {
namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::optional<int> parseStarCount(const std::string& content) {
    size_t begin = 0, end = content.size();
    while (begin < end && blank(content[begin])) ++begin;
    while (end > begin && blank(content[end - 1])) --end;
    if (begin == end) return std::nullopt;
    long long value = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = content[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value is at most INT_MAX before the next multiplication and
        // a long run of digits cannot overflow long long.
        if (value > INT_MAX) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string formatStarCount(int total) { return std::to_string(total < 0 ? 0 : total) + "\n"; }

int addStars(int total, int delta) {
    const long long sum = static_cast<long long>(total) + delta;
    return sum < 0 ? 0 : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace cw
