// The star file's content: a total is read back exactly as it was written, nothing else reads as a total
// unless it is digits with white space around them, and additions never leave 0..INT_MAX.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/shell/star_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<int> total = cw::parseStarCount(text);
    if (total) {
        if (*total < 0 || cw::parseStarCount(cw::formatStarCount(*total)) != total) std::abort();
        const size_t digit = text.find_first_of("0123456789");
        const size_t last = text.find_last_of("0123456789");
        for (size_t i = 0; i < text.size(); ++i) {
            const bool inside = i >= digit && i <= last;
            const char c = text[i];
            if (inside ? (c < '0' || c > '9') : std::strchr(" \t\r\n", c) == nullptr) std::abort();
        }
    }
    if (size >= 8) {
        int a = 0, b = 0;
        std::memcpy(&a, data, 4);
        std::memcpy(&b, data + 4, 4);
        const int sum = cw::addStars(a < 0 ? 0 : a, b);
        if (sum < 0) std::abort();
        const long long exact = static_cast<long long>(a < 0 ? 0 : a) + b;
        if (exact >= 0 && exact <= INT_MAX && sum != exact) std::abort();
    }
    return 0;
}
