#include <emscripten.h>

#include "engine/platform/storage_sync.h"

namespace eng {

// The page's script copies the folder to IndexedDB, one copy at a time, and once more if writes came
// meanwhile (see cmake/web/pre.js).
void syncStorage() {
    EM_ASM({
        if (Module.carwashSyncStorage) Module.carwashSyncStorage();
    });
}

}  // namespace eng
