#pragma once
#include <memory>
#include <vector>

#include "engine/display/sprite.h"

namespace cw {

// The butterfly of the menu and of the play scene: one sheet, and the same "sit" and "fly" in both.
// Its frames are drawn large (96 units) because the scenes show it at a fifth to a third of that.
constexpr int kButterflyFrame = 96;
std::shared_ptr<eng::ImageSheet> butterflySheet();
// "sit": rests on frame 1 for 40 of its 48 frames, with three short flutters (5500 ms, looping).
// "fly": 23 frames of flapping (400 ms, looping).
std::vector<eng::SpriteSequence> butterflySequences();

}  // namespace cw
