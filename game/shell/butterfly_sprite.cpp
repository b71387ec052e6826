/*
 * Supplies the butterfly's sheet, five frames of 96 units in one row, and the two frame sequences
 * played from it.
 */
#include "game/shell/butterfly_sprite.h"

namespace cw {

std::shared_ptr<eng::ImageSheet> butterflySheet() {
    return eng::ImageSheet::grid("images/mainmenu/butterfly.png", kButterflyFrame, kButterflyFrame, 5 * kButterflyFrame, 5);
}

std::vector<eng::SpriteSequence> butterflySequences() {
    eng::SpriteSequence sit{.name = "sit", .timeMs = 5500, .loopCount = 0};
    // Both helpers append straight to sit.frames, so the calls below must stay in playing order.
    // They add up to 48 frames, about 115 ms each.
    auto rest = [&sit](int n) { sit.frames.insert(sit.frames.end(), static_cast<size_t>(n), 1); };
    auto flutter = [&sit](std::initializer_list<int> f) { sit.frames.insert(sit.frames.end(), f); };
    rest(13);
    flutter({2, 3, 2});
    rest(4);
    flutter({2, 3, 2});
    rest(3);
    flutter({2});
    rest(18);
    flutter({2});
    rest(2);
    eng::SpriteSequence fly{.name = "fly",
                            .frames = {2, 3, 4, 5, 4, 3, 2, 1, 1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 5, 4, 3, 2, 1},
                            .timeMs = 400,
                            .loopCount = 0};
    return {sit, fly};
}

}  // namespace cw
