#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "game/shell/game.h"

namespace cw {

// TW_logo_load_data: the splash's objects, built by loadstuff into the scene's view.
struct SplashData {
    std::map<std::string, eng::Ref<eng::DisplayObject>> gfx;  // background, water1, water2, schieber, overlay
    eng::Ref<eng::Container> mycontainer;
    // A rising bubble sways about the x it started at.
    struct Bubble {
        eng::Ref<eng::Image> image;
        float startposX = 0;
    };
    std::vector<Bubble> bubbles;
    eng::SoundId tarnwick;

    void loadstuff(Game& game, eng::Group& view);
};

// The splash "TW_logo": the maker's logo over moving water and rising bubbles; a cover slides up while the
// jingle plays, then the curtain closes towards the menu.
class SplashScene : public GameScene {
public:
    static constexpr int kBubbles = 8;
    explicit SplashScene(Game& g) : GameScene(g, "TW_logo") {}

    void show(eng::ScenePhase phase) override;
    void hide(eng::ScenePhase phase) override;
    void destroy() override;

    SplashData data;
    int jingleChannel = 0;
};

}  // namespace cw
