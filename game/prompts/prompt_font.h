#pragma once
#include <string>

namespace cw {

class Game;

// The font file for a prompt text drawn in the face the game calls "Arciform" (settings/fonts.json).
// Texts in Chinese, Japanese, Korean or Thai get the engine's face for that script, since Arciform
// has no such letters.
std::string arciformFont(const Game& game, const std::string& text);

}  // namespace cw
