/*
 * Creates level emitters that carry their file name, use absolute positions and stay stopped until
 * someone starts them.
 */
#include "game/level/emitters.h"

namespace cw {

std::shared_ptr<eng::Emitter> newLevelEmitter(eng::Particles* particles, eng::Random& random, eng::Group& parent,
                                              const std::string& file) {
    // Without a particle source an empty definition stands in, so the settings below still have an
    // object.
    std::shared_ptr<eng::Emitter> e = particles ? particles->newEmitter(parent, file)
                                                : eng::newEmitter(parent, std::make_shared<eng::EmitterDef>(), random);
    e->name = file;
    e->absolutePosition = true;
    e->stop();
    return e;
}

void setemittercolor(eng::Emitter* e, float r, float g, float b) {
    if (e) e->setStartColor(r, g, b);
}

}  // namespace cw
