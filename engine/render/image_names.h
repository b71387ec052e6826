#pragma once
#include <functional>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

// Which of a subtree's pictures: those of the objects that can show now (visible and not transparent);
// those to keep (the shown ones and the hidden ones that keep their textures while hidden); or those asleep
// (only in hidden objects that do not keep them, nor lie in one that does not).
enum class ImageNames { Shown, Kept, Asleep };

// Calls fn with every asset image name of that kind a subtree can draw (image fills, sprite sheets, masks,
// particle textures). A name may come more than once.
void forEachImageName(const DisplayObject& root, const std::function<void(const std::string&)>& fn,
                      ImageNames which = ImageNames::Kept);

}  // namespace eng
