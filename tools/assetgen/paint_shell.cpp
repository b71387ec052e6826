#include "tools/assetgen/draw.h"

namespace assetgen {

void registerShellPainters() {}

}  // namespace assetgen
