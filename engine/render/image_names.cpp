/*
 * Walks a display subtree depth first and hands fn the image names found there, filtered by
 * whether the objects are hidden. One recursive function does the work, passing the asleep state
 * from parent to child. Nothing is collected, so repeated names are reported again.
 */
#include "engine/render/image_names.h"

#include "engine/display/group.h"
#include "engine/display/particle_source.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"

namespace eng {

namespace {

// asleep: o lies in a hidden object that does not keep its textures.
void visit(const DisplayObject& o, const std::function<void(const std::string&)>& fn, ImageNames which,
           bool asleep) {
    const bool hidden = !o.isVisible || o.alpha <= 0;
    if (which == ImageNames::Shown && hidden) return;
    // Once set, this holds for the whole branch: a visible child of an asleep group is asleep too,
    // even if it keeps its own textures.
    asleep = asleep || (hidden && !o.keepsHiddenTextures());
    if (asleep && which == ImageNames::Kept) return;
    // In Asleep mode the walk must go on through awake objects, since a sleeping one may lie below
    // them.
    const bool report = which != ImageNames::Asleep || asleep;
    if (report && o.mask && !o.mask->image.empty()) fn(o.mask->image);
    switch (o.kind()) {
        case Kind::Group:
        case Kind::Container:
            for (const auto& c : static_cast<const Group&>(o).children()) visit(*c, fn, which, asleep);
            break;
        case Kind::Image:
        case Kind::Rect:
        case Kind::RoundedRect:
        case Kind::Circle: {
            const Paint& f = static_cast<const Shape&>(o).fill;
            // A fill that carries its own pixels is not reported by name.
            if (report && f.kind == Paint::Kind::Image && !f.pixels && !f.image.empty()) fn(f.image);
            break;
        }
        case Kind::Sprite: {
            const auto& s = static_cast<const Sprite&>(o);
            if (report && s.sheet && !s.sheet->image.empty()) fn(s.sheet->image);
            break;
        }
        case Kind::Emitter:
            if (auto* ps = dynamic_cast<const ParticleSource*>(&o))
                if (report && !ps->texturePixels() && !ps->textureName().empty()) fn(ps->textureName());
            break;
        default: break;
    }
}

}  // namespace

void forEachImageName(const DisplayObject& o, const std::function<void(const std::string&)>& fn,
                      ImageNames which) {
    // Starts awake: hidden parents above o are not looked at.
    visit(o, fn, which, false);
}

}  // namespace eng
