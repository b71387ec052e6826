#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Playing length of an encoded sound, read from its headers and frame headers without decoding:
// WAV (data size), MP3 (frame count, less the encoder delay and padding of a LAME/Xing header, as a
// gapless decoder plays it) and Ogg Vorbis (last granule position). Lets the silent backend end
// sounds at the same content times as a real device would.
std::optional<double> soundLengthMs(const std::vector<uint8_t>& bytes);
std::optional<double> soundLengthMsOfFile(const std::string& path);

}  // namespace eng
