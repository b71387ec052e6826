#pragma once
// Emitters hand their particles to the renderer through this interface (kept beside the display tree so
// that the particle library need not depend on the renderer).
#include "engine/display/particle_source.h"
