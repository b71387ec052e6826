#include "game/level/tools/tool.h"

#include "game/level/level.h"

namespace cw {

bool Tool::tipTouches(const eng::Ref<eng::Circle>& tipRef, const eng::Image& foam) const {
    auto tip = tipRef.lock();
    if (!tip) return false;
    setTestPosition(*tip);
    return hasCollidedCircle(tip.get(), &foam);
}

}  // namespace cw
