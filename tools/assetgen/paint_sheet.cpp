#include "tools/assetgen/draw.h"

namespace assetgen {

void registerSheetPainters() {}

}  // namespace assetgen
