/*
 * Creates particle emitters for the scenes, which get them stopped and named after their
 * definition file, and recolours them.
 */
#include "game/shell/emitters.h"

namespace cw {

std::unique_ptr<eng::Particles> newAssetParticles(const eng::Stage& stage, eng::Random& random) {
    const eng::AssetFiles* assets = stage.assetFiles();
    if (!assets) return nullptr;
    // The factory keeps the bare assets pointer, so the stage's asset files must outlive it.
    return std::make_unique<eng::Particles>(
        [assets](const std::string& name) { return assets->assetFile(name); }, random);
}

std::shared_ptr<eng::Emitter> newStoppedEmitter(eng::Particles* particles, eng::Random& random, eng::Group& parent,
                                              const std::string& file) {
    // Without a factory an empty definition stands in, so the steps below need no second path.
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
