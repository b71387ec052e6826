/*
 * Picks the font file for prompt texts, from the face named in the game's settings or by the
 * text's script.
 */
#include "game/prompts/prompt_font.h"

#include "engine/platform/font_settings.h"
#include "engine/platform/fonts.h"
#include "game/shell/game.h"

namespace cw {
std::string arciformFace(const Game& game) {
    const eng::AssetFiles* assets = game.engine.stage.assetFiles();
    if (!assets) return {};
    auto path = assets->assetFile("settings/fonts.json");
    if (!path) return {};
    return eng::fontFaceFile(*path, "Arciform");
}

std::string promptFont(const std::string& arciform, const std::string& text) {
    // An empty face, as arciformFace returns without settings, falls through even for Latin text.
    if (!arciform.empty() && eng::scriptOf(text) == eng::Script::Latin) return arciform;
    return eng::fontFileFor(text, true);
}

}  // namespace cw
