#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/transitions.h"
#include "engine/display/display_object.h"
#include "engine/display/shapes.h"

namespace cw {

class Game;

// The curtain that hides every visible scene change: one painted image slid over the screen by moving
// its four corners, a touch shield while it moves or stays closed, and its sound on channel 32.
// Built once on top of the scene layer and never disposed.
class LoadingScreen {
public:
    static constexpr int kChannel = 32;
    static constexpr float kClosingVolume = 0.3f;

    explicit LoadingScreen(Game& game) : game_(game) {}

    // Builds the curtain open. Returns true.
    bool generateData();
    // Closes the curtain, then changes scene to target (state.nextscene when none). Ignored while closing
    // (unless that movement was cancelled); during an opening the curtain turns around from where it stands.
    // The shield stays up throughout.
    void blendinLoadingScreen(std::optional<std::string> target = std::nullopt);
    // Opens the curtain. Ignored while opening and while a close is under way (unless it was cancelled).
    void blendoutLoadingScreen();

    struct Offsets {
        float x1, x2, x3, x4;
    };
    Offsets openOffsets() const;
    Offsets closedOffsets() const;
    Offsets currentOffsets() const;

    bool closing() const { return closing_; }
    bool opening() const { return opening_; }
    bool shieldVisible() const;

    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Image> overlay;
    eng::SoundId curtain;

    // The screen changed shape: the curtain and its shield cover the new screen, open or closed or on
    // the way, and a move under way ends where the new shape needs it.
    void relayout();

private:
    // Each edge's way from open (0) to closed (1): the corners follow the layout of the moment, so a
    // change of shape in the middle of a move is taken along. share (0..1) scales the full 1500/1600 ms of
    // a whole movement.
    void move(float to, double share, std::function<void()> done);
    // How much of a whole movement lies between where the curtain stands and `to`.
    double shareLeft(float to) const;
    // Whether a movement of the curtain is still under way.
    bool moving() const;
    void place();
    // The curtain's picture is kept only while it is on the move or closed: called when a close begins, it
    // shows once its texture is ready (or after a short wait), and goes once the curtain is open again.
    void callPicture();
    void showWhenReady(eng::Image& b);
    void letPictureGo();

    Game& game_;
    float top_ = 0, bottom_ = 0;  // corners 1 and 4, corners 2 and 3
    bool closing_ = false;
    bool opening_ = false;
    bool volumeSet_ = false;
    bool waitingPicture_ = false;
    double pictureAskedMs_ = 0;
    std::vector<eng::TransitionHandle> movement_;  // the movement under way
};

}  // namespace cw
