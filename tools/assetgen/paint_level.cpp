#include "tools/assetgen/draw.h"

namespace assetgen {

void registerLevelPainters() {}

}  // namespace assetgen
