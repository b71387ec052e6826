/*
 * Gives the tools one shared hit test of a tip circle against foam.
 */
#include "game/level/tools/tool.h"

#include "game/level/level.h"

namespace cw {

bool Tool::tipTouches(const eng::Ref<eng::Circle>& tipRef, const eng::Image& foam) const {
    auto tip = tipRef.lock();
    if (!tip) return false;
    return hasCollidedCircle({tip.get(), testPosition(*tip)}, &foam);
}

}  // namespace cw
