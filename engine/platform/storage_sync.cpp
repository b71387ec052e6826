#include "engine/platform/storage_sync.h"

namespace eng {

void syncStorage() {}

}  // namespace eng
