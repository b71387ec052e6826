#include "game/menu/menu_extras.h"
#include "game/menu/menu_scene.h"

namespace cw {

void installSettingsPanel(MainMenuScene&) {}

}  // namespace cw
