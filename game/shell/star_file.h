#pragma once
#include <optional>
#include <string>

namespace cw {

// The star file holds the total as decimal digits and one newline ("12\n"); a new file holds "0\n".
inline constexpr const char* kStarFileName = "starcountVelmo.txt";

// The total in a star file's content; nullopt unless it is a non-negative decimal whole number (trailing
// white space allowed) that fits an int.
std::optional<int> parseStarCount(const std::string& content);
std::string formatStarCount(int total);

}  // namespace cw
