#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

// An image cut into a grid of equal frames, numbered from 1, left to right and top to bottom.
struct ImageSheet {
    std::string image;
    int frameWidth = 0, frameHeight = 0;  // pixels of the sheet file
    int numFrames = 0;
    int columns = 0;
    // Content units per sheet pixel (0.5 for a sheet drawn at twice the pixels).
    float contentScale = 1;

    static std::shared_ptr<ImageSheet> grid(std::string image, int frameW, int frameH, int sheetW, int numFrames,
                                            float contentScale = 1);
    // Pixel rectangle of frame n (1-based).
    Bounds frameRect(int n) const;
};

struct SpriteSequence {
    std::string name;
    int start = 1, count = 1;  // a range of frames, or
    std::vector<int> frames;   // an explicit list (wins when not empty)
    double timeMs = 0;         // total time of one pass (0: one frame per display frame at 60 fps)
    int loopCount = 0;         // 0 for ever

    int length() const { return frames.empty() ? count : static_cast<int>(frames.size()); }
    int frameAt(int i) const { return frames.empty() ? start + i : frames[static_cast<size_t>(i)]; }
};

class Sprite : public DisplayObject {
public:
    Sprite(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> seqs);

    std::shared_ptr<ImageSheet> sheet;
    std::vector<SpriteSequence> sequences;
    Color tint;
    // phase: "began", "next", "loop", "ended".
    std::function<void(const std::string& phase)> onSprite;

    void play();
    void pause();
    void setSequence(const std::string& name);
    // 1-based index within the current sequence.
    void setFrame(int index);
    bool isPlaying() const { return playing_; }
    int frame() const { return index_ + 1; }   // index within the sequence
    int sheetFrame() const;                     // frame number in the sheet
    const std::string& sequence() const { return seq().name; }

    void step(double dtMs);
    Bounds localBounds() const override;
    float width() const { return static_cast<float>(sheet->frameWidth) * sheet->contentScale; }
    float height() const { return static_cast<float>(sheet->frameHeight) * sheet->contentScale; }

private:
    const SpriteSequence& seq() const { return sequences[static_cast<size_t>(seqIndex_)]; }
    void emit(const char* phase);
    int seqIndex_ = 0;
    int index_ = 0;
    int loops_ = 0;
    double elapsedMs_ = 0;
    bool playing_ = false;
};

}  // namespace eng
