#pragma once
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/display/group.h"
#include "engine/display/stage.h"
#include "engine/particles/emitter.h"

namespace cw {

// The emitter factory over the stage's asset folders; null when the stage has no asset media (some tests).
std::unique_ptr<eng::Particles> newAssetParticles(const eng::Stage& stage, eng::Random& random);

// A stopped emitter from a definition file name ("drops.json") on top of parent, emitting in the parent's
// space. Without a particle factory (some tests) it is an emitter that emits nothing.
std::shared_ptr<eng::Emitter> newStoppedEmitter(eng::Particles* particles, eng::Random& random, eng::Group& parent,
                                                const std::string& file);
// Sets the start colour (0..1) of an emitter; none is fine.
void setemittercolor(eng::Emitter* e, float r, float g, float b);

}  // namespace cw
