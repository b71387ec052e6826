/*
 * Cuts a sheet into numbered frames and plays sequences of them over time. step() turns elapsed
 * milliseconds into moves of index_, sheetFrame() translates that position into a sheet frame, and
 * onSprite hears of each change of phase made by play() or step(). Positions are 0-based inside
 * and 1-based for callers.
 */
#include "engine/display/sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<ImageSheet> ImageSheet::grid(std::string image, int frameW, int frameH, int sheetW, int numFrames,
                                             float contentScale) {
    auto s = std::make_shared<ImageSheet>();
    s->image = std::move(image);
    s->frameWidth = frameW;
    s->frameHeight = frameH;
    s->numFrames = numFrames;
    // Whole frames only: a sheet 100 wide with frames of 32 has 3 columns. The minimum of 1 keeps
    // frameRect from dividing by zero.
    s->columns = std::max(1, frameW > 0 ? sheetW / frameW : 1);
    s->contentScale = contentScale;
    return s;
}

// Out-of-range numbers clamp to the first or last frame. With 4 columns of 32 by 32, frame 6 is i
// = 5: column 1, row 1, so its corner is (32, 32).
Bounds ImageSheet::frameRect(int n) const {
    int i = std::clamp(n, 1, std::max(1, numFrames)) - 1;
    float fx = static_cast<float>((i % columns) * frameWidth), fy = static_cast<float>((i / columns) * frameHeight);
    return {fx, fy, fx + static_cast<float>(frameWidth), fy + static_cast<float>(frameHeight)};
}

Sprite::Sprite(std::shared_ptr<ImageSheet> s, std::vector<SpriteSequence> seqs)
    : DisplayObject(Kind::Sprite), sheet(std::move(s)), sequences(std::move(seqs)) {
    if (sequences.empty()) {
        SpriteSequence all;
        all.name = "default";
        all.count = sheet ? sheet->numFrames : 1;
        sequences.push_back(all);
    }
}

void Sprite::emit(const char* phase) {
    if (onSprite) onSprite(phase);
}

void Sprite::play() {
    if (playing_) return;
    playing_ = true;
    emit("began");
}

void Sprite::pause() { playing_ = false; }

// An unknown name keeps the current sequence, but playback is still rewound and stopped.
void Sprite::setSequence(const std::string& name) {
    for (size_t i = 0; i < sequences.size(); ++i)
        if (sequences[i].name == name) {
            seqIndex_ = static_cast<int>(i);
            break;
        }
    index_ = 0;
    loops_ = 0;
    elapsedMs_ = 0;
    playing_ = false;
}

void Sprite::setFrame(int index) {
    index_ = std::clamp(index, 1, seq().length()) - 1;
    elapsedMs_ = 0;
}

int Sprite::sheetFrame() const { return seq().frameAt(index_); }

void Sprite::step(double dtMs) {
    if (!playing_) return;
    const SpriteSequence& s = seq();
    const int n = s.length();
    if (n <= 1 && s.loopCount == 0) return;
    const double frameMs = s.timeMs > 0 ? s.timeMs / n : 1000.0 / 60.0;
    elapsedMs_ += dtMs;
    // A long step may pass several frames: at 100 ms each, 250 ms advances two and carries 50
    // over. playing_ is tested again because a listener may pause the sprite.
    while (elapsedMs_ >= frameMs && playing_) {
        elapsedMs_ -= frameMs;
        if (index_ + 1 < n) {
            ++index_;
            emit("next");
            continue;
        }
        // End of a pass.
        ++loops_;
        if (s.loopCount > 0 && loops_ >= s.loopCount) {
            playing_ = false;
            emit("ended");
            break;
        }
        index_ = 0;
        emit("loop");
    }
}

Bounds Sprite::localBounds() const {
    float w = width(), h = height();
    return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

}  // namespace eng
