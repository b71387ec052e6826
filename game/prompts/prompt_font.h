#pragma once
#include <string>

namespace cw {

class Game;

// The file of the face the game calls "Arciform" (settings/fonts.json), else its fallback; empty when the
// settings or both files are missing. Reads the settings: look it up once and keep it.
std::string arciformFace(const Game& game);

// The font file for a prompt text in that face. Texts in Chinese, Japanese, Korean or Thai get the
// engine's face for that script, since Arciform has no such letters.
std::string promptFont(const std::string& arciform, const std::string& text);

}  // namespace cw
