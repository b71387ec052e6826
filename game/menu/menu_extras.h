#pragma once

namespace cw {

class MainMenuScene;

// The menu's parts that stand apart from the carousel. Each builds its objects into the menu's layers and
// registers its button actions, prompts or lock rule on the scene, right after the menu's own objects exist.
void installSettingsPanel(MainMenuScene& menu);   // settings panel and the car locks
void installAmbience(MainMenuScene& menu);        // sky, butterflies, bubbles and bonus star, hints
void installRewardAndHowto(MainMenuScene& menu);  // reward button, how-to screen
void installPrompts(MainMenuScene& menu);         // rating popup and promotion badge

}  // namespace cw
