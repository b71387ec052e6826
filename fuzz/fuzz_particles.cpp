// Particle definitions: parsed, their embedded texture decoded, and whatever is accepted simulated for a
// couple of seconds (a definition that parses must also run safely).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/display/group.h"
#include "engine/particles/embedded_image.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_def.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::log::setSink([](const std::string&) {});
    auto def = std::make_shared<eng::EmitterDef>(
        eng::parseEmitterDef(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json"));
    if (!def->ok()) return 0;
    if (!def->textureImageData.empty()) {
        std::string why;
        def->texturePixels = eng::decodeEmbeddedImage(def->textureImageData, &why);
    }
    eng::Random random(1);
    auto parent = std::make_shared<eng::Group>();
    auto e = eng::newEmitter(*parent, def, random);
    e->start();
    for (int i = 0; i < 120; ++i) e->advance(1000.0 / 60);
    return 0;
}
