// The washing effects' entry points: the effect step of a touch on the car, the per-frame pass and the
// popping of a wash bubble. The tools' branches live in game/level/washing/.
#include "game/level/level.h"
#include "game/level/washing/washing.h"

namespace cw {
namespace {
Washing& washingOf(Level& level) {
    if (!level.washing) level.washing = std::make_shared<Washing>(level);
    return *level.washing;
}
}  // namespace

void Level::showeffect(eng::Group& tool, eng::TouchPhase) {
    stoppToolsWhenNotActive(int(tool.field("index")));
    if (effectbusy) return;
    effectbusy = true;
    washingOf(*this).step(tool);
}

void Level::runtimelistener(double nowMs) { washingOf(*this).framePass(nowMs); }

void Level::popWashBubble(eng::DisplayObject& bubble) { washingOf(*this).popBubble(bubble); }

}  // namespace cw
