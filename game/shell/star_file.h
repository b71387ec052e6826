#pragma once
#include <optional>
#include <string>

namespace cw {

// The star file holds the total as decimal digits and one newline ("12\n"); a new file holds "0\n".
inline constexpr const char* kStarFileName = "starcountVelmo.txt";
// A star file that holds no total is kept under this suffix before anything replaces it.
inline constexpr const char* kStarFileAsideSuffix = ".bad";
// "2147483647\n" is 11 bytes; a little room for stray white space.
inline constexpr size_t kMaxStarFileBytes = 256;

// The total in a star file's content; nullopt unless it is a non-negative decimal whole number (white space
// around it allowed) that fits an int.
std::optional<int> parseStarCount(const std::string& content);
std::string formatStarCount(int total);

// total + delta, kept within 0 and the largest int without overflowing on the way.
int addStars(int total, int delta);

}  // namespace cw
