#include "game/shell/star_file.h"

namespace cw {

std::optional<int> parseStarCount(const std::string& content) {
    size_t end = content.size();
    while (end > 0 && (content[end - 1] == '\n' || content[end - 1] == '\r' || content[end - 1] == ' ' ||
                       content[end - 1] == '\t'))
        --end;
    if (end == 0) return std::nullopt;
    long long value = 0;
    for (size_t i = 0; i < end; ++i) {
        const char c = content[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2147483647LL) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string formatStarCount(int total) { return std::to_string(total < 0 ? 0 : total) + "\n"; }

}  // namespace cw
