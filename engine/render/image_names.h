#pragma once
#include <functional>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

// Calls fn with every asset image name a subtree can draw (image fills, sprite sheets, masks, particle
// textures): with shownOnly, of the objects that can show now (visible and not transparent); without, of
// hidden and transparent ones too (what the subtree may show later).
void forEachImageName(const DisplayObject& root, const std::function<void(const std::string&)>& fn,
                      bool shownOnly = false);

}  // namespace eng
