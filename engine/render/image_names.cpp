/*
 * Walks a display subtree depth first and hands each image name it finds to a callback. Names are
 * not made unique, so an image used by two objects is reported twice.
 */
#include "engine/render/image_names.h"

#include "engine/display/group.h"
#include "engine/display/particle_source.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"

namespace eng {

void forEachImageName(const DisplayObject& o, const std::function<void(const std::string&)>& fn,
                      bool shownOnly) {
    // Returning here skips the children too, since nothing under a hidden or fully transparent
    // group can show.
    if (shownOnly && (!o.isVisible || o.alpha <= 0)) return;
    if (o.mask && !o.mask->image.empty()) fn(o.mask->image);
    switch (o.kind()) {
        case Kind::Group:
        case Kind::Container:
            for (const auto& c : static_cast<const Group&>(o).children()) forEachImageName(*c, fn, shownOnly);
            break;
        case Kind::Image:
        case Kind::Rect:
        case Kind::RoundedRect:
        case Kind::Circle: {
            const Paint& f = static_cast<const Shape&>(o).fill;
            // A fill that carries its own pixels has no asset to load, so its name is passed over.
            if (f.kind == Paint::Kind::Image && !f.pixels && !f.image.empty()) fn(f.image);
            break;
        }
        case Kind::Sprite: {
            const auto& s = static_cast<const Sprite&>(o);
            if (s.sheet && !s.sheet->image.empty()) fn(s.sheet->image);
            break;
        }
        case Kind::Emitter:
            // Particle data is reached through the ParticleSource interface; an emitter that does
            // not implement it yields null and is skipped.
            if (auto* ps = dynamic_cast<const ParticleSource*>(&o))
                if (!ps->texturePixels() && !ps->textureName().empty()) fn(ps->textureName());
            break;
        default: break;
    }
}

}  // namespace eng
