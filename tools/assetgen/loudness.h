#pragma once
#include "tools/assetgen/audio.h"

// One loudness for every effect, the music a little under it, and a ceiling no peak crosses, so no sound
// jumps out of the mix and none is lost under the others.
namespace assetgen {

constexpr double kEffectLoudnessDb = -16;  // dBFS, as loudnessDb measures it
constexpr double kMusicLoudnessDb = -20;
constexpr double kPeakCeilingDb = -1.5;  // the mix's ceiling, under the limit with room for the encoder
constexpr double kDecodedPeakLimit = 0.88;  // -1.1 dBFS: what an encoded file may decode to at most

// RMS over the 50 ms windows within 20 dB of the loudest one: what sounds, not the silent tails.
double loudnessDb(const Sound& s);

// Scales to the target loudness; peaks over the ceiling are held down by a short look-ahead limiter
// (wrapping round for a loop, so its seam stays smooth).
void levelTo(Sound& s, double targetDb, bool loop);

}  // namespace assetgen
