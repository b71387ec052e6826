#include "tools/assetgen/draw.h"

namespace assetgen {

void registerEffectPainters() {}

}  // namespace assetgen
