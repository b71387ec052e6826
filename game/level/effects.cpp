// The washing effects' entry points: the effect step of a touch on the car and the per-frame pass.
// The tools' own branches (foam, rinse, tire and roller brushes, ...) are built on these two.
#include "game/level/level.h"

namespace cw {

void Level::showeffect(eng::Group& tool, eng::TouchPhase) {
    stoppToolsWhenNotActive(int(tool.field("index")));
    if (effectbusy) return;
    // No tool branch acts yet: the step leaves the car as it is and stays free for the next touch.
}

void Level::runtimelistener(double) {
    if (!collisioncheck) return;
    // Per-frame work of the switched-on tool goes here.
}

}  // namespace cw
