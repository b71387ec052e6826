#pragma once
#include <string>

#include "engine/platform/fonts.h"

namespace eng {

// The face the system's font configuration (fontconfig) picks for a script and weight: a TrueType or
// OpenType file holding the script's letters. Empty when fontconfig has none that fits. configFile names a
// fonts.conf to use instead of the system's (tests); results for the system's are remembered.
std::string systemFontFor(Script script, bool bold, const std::string& configFile = {});

}  // namespace eng
