#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/physics/particle_system.h"
#include "game/level/shows/oil_splash.h"
#include "game/shell/emitters.h"
#include "game/shell/scene_scope.h"

namespace cw {

class CarRig;
class LevelStage;
class StarMeters;

// What a show button is: the number it hands the launch, the stars it costs, and the sound its launch
// plays itself on a channel of its own for a while (the aquarium's rush of water), if any.
struct ShowDef {
    int saNumber = 0;
    int costs = 0;
    const char* launchSound = nullptr;
    int launchChannel = 0;
    double launchSoundMs = 0;
};

// The show buttons 11 to 15: what each costs, the launch, and three of the shows (balloons, oil shower,
// confetti). One per level: it pays with the star meters and puts its dirt on the car rig.
class Shows {
public:
    static constexpr int SA_11_costs = 30, SA_12_costs = 20, SA_13_costs = 15, SA_14_costs = 10, SA_15_costs = 5;
    // The five show buttons, in their order on the bar.
    static constexpr std::array<ShowDef, 5> kShowDefs = {{
        {.saNumber = 11, .costs = SA_11_costs},
        {.saNumber = 12, .costs = SA_12_costs},
        {.saNumber = 13, .costs = SA_13_costs, .launchSound = "action13", .launchChannel = 21, .launchSoundMs = 1520},
        {.saNumber = 14, .costs = SA_14_costs},
        {.saNumber = 15, .costs = SA_15_costs},
    }};
    static const ShowDef* showDef(int saNumber);
    static constexpr int maxballoons = 10;
    static constexpr int kFallingConfetti = 90, kCarConfetti = 45;
    static constexpr int kOilRounds = 99;
    // The can's right spout (the left one mirrors it), from the can's centre in its unturned image: where the
    // oil leaves it (just beyond the mouth, so no drop starts inside the can), the way it points, and how
    // fast the oil comes out (units per second).
    static constexpr float kSpoutX = 62.5f, kSpoutY = -16.2f, kSpoutDirX = 0.615f, kSpoutDirY = -0.788f, kPourSpeed = 75;
    // Where a droplet group starts and how it moves, for the can at (canX, canY) turned by rotation degrees.
    struct Pour {
        float x, y, vx, vy;
    };
    static Pour pourFrom(float canX, float canY, float rotation);
    // Stars a show button costs; 0 for a button that starts no show.
    static int price(int saNumber);

    Shows(LevelStage& stage, StarMeters& meters, CarRig& rig);
    LevelStage& stage;
    StarMeters& meters;
    CarRig& rig;

    // One show of this level: its button and what starts it, one of moveDragon (11), ShowBalloons (12),
    // StartAquarium (13), StartOilDusche (14), showkonfetti (15). It is called with SpecialActionActive
    // already true and sets it false when its show has ended. Empty: the level has not got the show.
    // Its big pictures (what most plays never see: the aquarium's water, the oil on the car) are not
    // kept while the show waits for its button; the launch asks for them and starts the show once they
    // are ready, and lets them go again when it has ended (they stay while they show).
    // Its own sounds (not the launch sound, which plays at the tap) are let go the same way: decoded again
    // for the launch, which waits for them too, and let go once the show has ended and they are silent.
    struct Show {
        ShowDef def;
        std::function<void()> start;
        std::vector<eng::Ref<eng::DisplayObject>> pictures;
        std::vector<eng::SoundId> sounds;
    };
    std::array<Show, kShowDefs.size()> table;
    // The show of button saNumber; null for a button that starts no show.
    Show* show(int saNumber);
    // Gives the show of button saNumber its big pictures (see Show), which from now on are not kept hidden.
    void setPictures(int saNumber, std::vector<eng::Ref<eng::DisplayObject>> pictures);
    // Gives the show of button saNumber its own sounds (keys of the level's sounds), which are let go now.
    void setSounds(int saNumber, const std::vector<std::string>& keys);
    // Longest wait for a show's pictures before it starts anyway (then drawn as they come).
    static constexpr double kPicturesWaitMs = 1000;

    // The show branch of the tool selection for button n.
    void launch(int n);

    // Balloons.
    std::array<eng::Ref<eng::Image>, maxballoons> Balloonimages;
    std::array<eng::Ref<eng::Image>, maxballoons> Balloonsplash;
    // What each balloon keeps besides its image and splash: whether a tap still bursts it, and the colour
    // its splash (and the dirt the water jet washes out of it) takes.
    struct Balloon {
        bool tapallowed = false;
        float r = 1, g = 1, b = 1;
    };
    std::array<Balloon, maxballoons> balloons;
    std::vector<eng::Ref<eng::Emitter>> balloonsplashemitters;
    int balloonsFinished = 0;
    void ShowBalloons();
    bool balloonTouch(int i, eng::TouchEvent& e);
    void splash(int b);
    // The water jet's tip circle washes the balloon splashes it stands over.
    void washSplashes(std::shared_ptr<eng::Circle> circle);

    // Oil shower.
    eng::Ref<eng::Image> oilemitter;
    eng::Ref<eng::Circle> oilcatcher;
    std::unique_ptr<eng::ParticleSystem> OilDusche;
    eng::Ref<eng::Group> oildroplets;
    std::unique_ptr<OilOnCar> oilOnCar;  // with a physics world only
    int dropletSize = 8;
    int oilRounds = 0;
    int dropletGroups = 0;  // groups emitted so far, over every shower of this level
    void StartOilDusche();
    void pour();
    void emitDroplets();
    void swingA();
    void swingB();

    // Confetti.
    std::shared_ptr<eng::ImageSheet> konfettisheet;
    std::vector<eng::Ref<eng::Sprite>> falling;
    std::vector<eng::Ref<eng::Sprite>> konfettioncar;
    // By piece of konfettioncar: being blown off the car (the dryer moves each piece once at a time).
    std::vector<bool> konfettiMoving;
    int confettiLanded = 0;
    void showkonfetti();
    // The dryer's tip circle blows off the pieces on the car it stands over.
    void blowConfetti(std::shared_ptr<eng::Circle> circle);

    // Set-up of the shows' objects: the balloons and the confetti that falls in `above`, their splashes and
    // the confetti that lands in the car's dirt group.
    void build(const eng::Ref<eng::Group>& above, const eng::Ref<eng::Group>& dirt);

private:
    // The launch's own timer; each show a scope of its own inside it, with its own random stream, so
    // building or playing one show reshuffles neither the others nor what the rest of the level draws.
    SceneScope scope_;
    eng::Scope& parent_ = scope_;  // what the shows' scopes are made from (not a copy of it)
    SceneScope balloons_{parent_}, oil_{parent_}, confetti_{parent_};
    static int rnd(SceneScope& show, int lo, int hi) { return show.random().between(lo, hi); }
    void buildBalloons(const eng::Ref<eng::Group>& above, const eng::Ref<eng::Group>& dirt);
    void buildOil();
    void buildConfetti(const eng::Ref<eng::Group>& above, const eng::Ref<eng::Group>& dirt);
    void alertTooFewStars();
    void startWhenReady(Show& s);
    void releaseWhenOver(Show& s);
};

}  // namespace cw
