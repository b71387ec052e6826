#pragma once
#include "tools/assetgen/audio.h"

namespace assetgen {

// A seamless loop may start anywhere: turns it to start where the wave is quiet and slow, so the jump from
// its last sample to its first stays tiny even after lossy encoding. Only for loops without a musical
// downbeat to keep.
void startAtQuietestPoint(Sound& s);

}  // namespace assetgen
