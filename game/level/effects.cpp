// The washing effects' entry points from the touch listeners; the tools' own work lives in game/level/tools/.
#include "game/level/level.h"

namespace cw {

void Level::showeffect(eng::Group& tool, eng::TouchPhase) { tools.showeffect(tool); }

void Level::switchtool(const std::string& phase, int tool) {
    if (phase == "on") tools.press(tool);
    else tools.release(tool);
}

}  // namespace cw
