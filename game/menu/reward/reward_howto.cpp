#include "game/menu/menu_extras.h"
#include "game/menu/menu_scene.h"

namespace cw {

void installRewardAndHowto(MainMenuScene&) {}

}  // namespace cw
