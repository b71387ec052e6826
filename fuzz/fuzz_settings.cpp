// The settings files: the platform settings and the font settings, from any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/platform/font_settings.h"
#include "engine/platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Log output goes to a sink that drops it, so rejected input does not flood the run.
    eng::log::setSink([](const std::string&) {});
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    // Text that is not JSON skips the platform settings but still reaches the font reader below,
    // which takes the raw text.
    if (auto j = eng::parseJsonText(text, &why)) {
        eng::PlatformSettings s = eng::PlatformSettings::fromJson(*j, "fuzz.json");
        (void)s.allowedPages();
    }
    (void)eng::fontFaceFromText(text, "fuzz.json", "Arciform");
    return 0;
}
