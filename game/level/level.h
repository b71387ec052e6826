#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/tween.h"
#include "game/level/car_table.h"
#include "game/shell/emitters.h"
#include "game/level/car_rig.h"
#include "game/level/level_host.h"
#include "game/level/level_stage.h"
#include "game/level/overlap.h"
#include "game/level/scenery.h"
#include "game/level/star_meters.h"
#include "game/level/tool_bar.h"
#include "game/level/tool_selection.h"
#include "game/level/tools/toolbox.h"

namespace cw {

class Aquarium;
class Dragon;
class Magnifier;
class Shows;

template <class T>
using Ref = eng::Ref<T>;

// Every single display object and emitter of the level, by the names the game gives them.
struct AlGfx {
    Ref<eng::Image> carshadow, maintire1, maintire2, tire_1_dirt, tire_2_dirt;
    Ref<eng::Emitter> carfumes;
    Ref<eng::Sprite> butterfly1;
    Ref<eng::Image> ufoimage;
    Ref<eng::Emitter> ufoemitter;
    std::array<Ref<eng::Image>, 4> clouds;
    std::vector<Ref<eng::Image>> skystars;
    Ref<eng::Rect> water1, water2, drawbg;
    Ref<eng::Circle> CO_circle_1;
    Ref<eng::Emitter> starburst, btn_selector;
    Ref<eng::Image> helperhand2, moveoutbutton, Dragon_dirt1;
    Ref<eng::Emitter> drops, waterdropps, tool6strahl, tropfen, magicemitter, magicemitter2, foenemitter, glowtool;
    Ref<eng::Circle> tool6hitcircle, magiccircle, foencircle, glowtoolcircle;
    Ref<eng::Emitter> tiredirtemitter_left, tiredirtemitter_right;
    Ref<eng::Circle> tirehelper1, tirehelper2;
    Ref<eng::Emitter> staremitter1, staremitter2, magicdustbomb, magicdustparticles, starglitter;
    Ref<eng::Image> bonusstar;
};

struct AlGroups {
    Ref<eng::Group> objgroup, tiregroup1, tiregroup2, dirtgroup, watergroup, aboveall, skeletongroups, ufo;
    std::array<Ref<eng::Group>, 4> clouds;
};

// The play scene's whole run-time: the frame and tool bar of the data module (`loadlevel1`) and the tool
// logic (`actionListeners`) with its tables. Built afresh on every entry; nothing survives a wash.
class Level {
public:
    explicit Level(LevelHost& host);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    LevelHost& h;

    // ---- the data module ----
    struct Gfx {
        Ref<eng::Image> sky, background, btn_back, star, bottomGui_left, bottomGui_mid, bottomGui_right;
        Ref<eng::Rect> bottomBG, touchfaenger;
        Ref<eng::Image> gui_arrow_tab, arrow_up, arrow_down;
    } gfx;
    struct Groups {
        Ref<eng::Group> world, gui, gui_bottom, gui_tab, action_btn;
        Ref<eng::Container> gui_bottom_container;
    } groups;
    eng::SoundId bgsound;
    int soundplay = 0;  // channel of the playing music, 0 when none
    std::vector<Ref<eng::Group>> actionbuttons;
    std::vector<Ref<eng::Image>> ab_images;

    void loadstuff(eng::Group& sceneView, int starcounter, const std::string& nextscene);
    // The tool in hand and the finger that moves it.
    ToolSelection selection{*this, tools};
    // What the shows and the tools' views share of the level: the scene's view, the pins, the sounds.
    LevelStage stage{h, selection.currenttool};
    // h's shape values have changed: the pinned objects follow, the strip keeps within its new limits, the
    // digits move to the new corner. The wash itself (meters, dirt, foam, the tool in hand, a show) stays.
    void relayout();
    void deletestuff();
    // The entrance timeline, from the scene's show "did".
    void entrance();

    // The tool bar: the strip's drag and fling, the tab's slide.
    ToolBar bar{*this};
    // The shared touch dispatcher (bonus star, tab, bugs, wash bubbles) and the two level buttons.
    bool BubbleListener(eng::TouchEvent& e);
    bool standard_tap_listener(eng::DisplayObject& button);
    int64_t bubbleTouch = -1;

    // ---- the tool logic ----
    void createElements(int numButtons, eng::Group& strip, eng::Group& sceneView, int starcount, eng::Image& star,
                        eng::Image& background, eng::Group& gui, eng::Rect& touchfaenger, eng::Image& btn_back,
                        eng::Image& rahmen1, eng::Image& rahmen2, eng::Image& rahmen3, const std::string& levelname);
    void deleteElements();

    AlGfx al_gfx;
    AlGroups al_groups;
    std::array<Ref<eng::Group>, 10> toolgroups;
    std::array<Ref<eng::DisplayObject>, 10> toolimages;
    Ref<eng::Group> effectgroup;
    std::array<Ref<eng::Group>, 15> effectlayers;
    Ref<eng::Group> textgroup;
    std::shared_ptr<eng::ImageSheet> brushsheet;

    // References held from the call.
    Ref<eng::Group> bottomgroup, guigroup;
    Ref<eng::Image> starimg, groundimg, backbutton, rahmen1, rahmen2, rahmen3;
    Ref<eng::Rect> touchfaenger;
    std::string levelname;

    // The aquarium's water is up: the tools and the level's buttons wait.
    bool aquariumactive() const;
    // The tools' frame pass and the completion check.
    eng::FrameListeners::Id runtimelistenerId = 0, runtimestarcheckId = 0;

    // A finger down ("on") or up ("off") with the tool.
    void switchtool(const std::string& phase, int tool);
    // The effect step of a touch on the car with the tool.
    void showeffect(eng::Group& tool, eng::TouchPhase phase);
    // The ten washing tools (game/level/tools/).
    Toolbox tools{*this};
    // Tool 5, the magnifier with its snapshot and alien bugs (game/level/magnifier/).
    std::shared_ptr<Magnifier> magnifier;
    // Show 13, the water with its fish (game/level/aquarium/).
    std::shared_ptr<Aquarium> aquarium;
    // Show 11, the dragon (game/level/dragon/); null without its skeleton file.
    std::shared_ptr<Dragon> dragon;
    // The launch of buttons 11 to 15 and the balloon, oil and confetti shows (game/level/shows/).
    std::shared_ptr<Shows> shows;
    // The shows' set-up, in the order the level builds them, and the dragon's teardown.
    void installAquarium();
    void installShows();
    void installDragon();
    void removeSpecialActionFiles();

    // The tools' meters, the star total and the bonus star.
    StarMeters meters{*this};
    // The sky, the clouds, the saucer and the butterfly.
    Scenery scenery{*this};
    // The car with its dirt and water layers and splats.
    CarRig rig{*this};

    // Drive-in, completion, drive-out.
    void moveobjectonscreen(eng::Group& car, eng::Group& tire1, eng::Group& tire2, eng::Image& star);
    void runtimestarcheck(double nowMs);
    void grow();
    void getsmall();
    void movecaroutnow();

    // Timers and transitions that go into the global stashes; their callbacks never outlive the level.
    eng::TimerHandle timer(double delayMs, std::function<void()> fn, int iterations = 1);
    eng::TransitionHandle tween(eng::DisplayObject& o, eng::PropValues to, eng::TransitionParams p);
    eng::TransitionHandle tweenBy(eng::DisplayObject& o, eng::PropValues by, eng::TransitionParams p);
    eng::TransitionHandle tweenProps(eng::Liveness target, std::vector<eng::TweenProp> props, eng::TransitionParams p);
    int64_t nowSeconds() const { return h.engine.clock.wallSeconds(); }
    int rnd(int lo, int hi) { return stage.rnd(lo, hi); }
    void play(const std::string& key, int channel, int loops = 0, double fadeInMs = 0) {
        stage.play(key, channel, loops, fadeInMs);
    }
    void stopChannels(int from, int to);
    std::shared_ptr<eng::Emitter> emitter(eng::Group& parent, const std::string& file) {
        return stage.emitter(parent, file);
    }

private:
    // Set-up pieces of createElements, in its order.
    void loadSounds();
    void buildStarEffects(eng::Group& strip);
    void buildToolEffects(eng::Group& sceneView);
    void startupTimers();
    void selectorTurn();

    // The completion check waits 150 ms between looks.
    bool delayit = false;

    // Objects made before their group exists (the shimmer layers wait for the water group).
    std::vector<std::shared_ptr<eng::DisplayObject>> keepAlive_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::function<void()> guarded(std::function<void()> fn);
};

}  // namespace cw
