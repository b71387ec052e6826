#include "tools/assetgen/draw.h"

namespace assetgen {

void registerMenuPainters() {}

}  // namespace assetgen
