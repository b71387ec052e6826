/*
 * Sets up the shared game context and gives the scenes their common services. start fills the
 * globals, loads the star total, builds the cover and the curtain and enters the relay scene;
 * later scene changes made by changescene2 take the same relay, with state.nextscene naming the
 * goal. Timers and transitions started through the helpers are stashed, so they can be cancelled
 * together. The star total lives in a file with a copy in memory, and the copy answers whenever
 * the file cannot be relied on. Video rewards end in that same total.
 */
#include "game/shell/game.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "game/shell/bitmap_font.h"
#include "game/shell/languages.h"
#include "game/shell/loading_screen.h"
#include "game/shell/pointer_display.h"
#include "game/shell/star_file.h"

namespace cw {

Game::Game(eng::Engine& e, Services s) : engine(e), services(std::move(s)) {
    fonttasks = std::make_unique<FontTasks>();
}

Game::~Game() = default;

void Game::start() {
    // The status bar and the background colour belong to the window; the app reads backgroundColor.
    eng::log::line("This is an indie production. Please support us and don't steal this game! THANK YOU!");

    layout.W = eng::Viewport::kContentW;
    layout.H = eng::Viewport::kContentH;
    // + 0 turns the -0 of a 3:2 screen into 0.
    layout.soX = engine.screen.soX() + 0.0f;
    layout.soY = engine.screen.soY() + 0.0f;
    engine.addScreenListener([this] { relayout(); });

    // The cover lies beneath the scene layer and fills the screen while the relay shows nothing.
    auto cover = std::make_shared<eng::Image>("images/TW_logo/schieber.png", 570 - 2 * layout.soX + 128,
                                              360 - 2 * layout.soY + 96);
    cover->name = "whiteBG";
    cover->x = 0.5f * layout.W;
    cover->y = 0.5f * layout.H;
    engine.stage.root().insertAt(0, cover);
    whiteBG = cover;
    // Repeats the size from creation for a new screen shape. Offsets are 0 or negative and count
    // for both sides: soX of -40 gives 570 + 80 + 128 = 778 units of width.
    pins.pin(cover, [this](eng::Image& c) {
        c.width = 570 - 2 * layout.soX + 128;
        c.height = 360 - 2 * layout.soY + 96;
    });

    textlanguage = chooseTextLanguage(services.device.languages);
    // Derived from the chosen text language, so the two always agree: "zh-Hant" for the words goes
    // with "zh" here.
    globallanguage = eng::Device::baseLanguage(textlanguage);
    analytics.init();
    analyticsallowed = false;
    physics = services.physics;
    // 60 content units a metre; gravity 6 m/s^2 straight down.
    if (physics) physics->start(60, 0, 6);

    state = SceneState{};
    lastlevel = 1;
    state.musicon = 1;
    state.buttonsactive = 0;
    buttonsactive = 0;
    state.nextscene = "TW_logo";
    state.starcounter = 0;

    // Set before loadStarFile, whose console lines name this path.
    starpath = services.documents ? services.documents->pathOf(kStarFileName) : std::string(kStarFileName);
    state.starcounter = loadStarFile();

    werbecounter = 0;
    werbungon = 1;
    gameurl = services.settings.page("gameurl");
    SpecialActionActive = false;
    activateListener = false;
    objectnumber = 1;

    // This forgets the handles without cancelling anything.
    timerStash.clear();
    transitionStash.clear();

    adNetwork = services.adNetwork;
    initcheckads = false;
    rewardWatched = false;
    calledbybutton = false;

    ls = std::make_unique<LoadingScreen>(*this);
    ls->generateData();

    state.returnTo = "nil";
    // The assignment replaces the callback as well as the entries, so onAlertCancelledByKey has to
    // be set after it.
    dialogs = DialogStack{};
    // Rule of the menu's dialogs: cancelling one with the back key reopens the menu's input gate.
    dialogs.onAlertCancelledByKey = [this] { state.buttonsactive = 1; };

    engine.keys.setHandler([this](const eng::KeyEvent& ev) { return onKeyEvent(ev); });
    pointerDisplay = std::make_unique<PointerDisplay>(engine);
    if (services.systemEvents)
        services.systemEvents->addListener([this](const eng::SystemEvent& ev) { onSystemEvent(ev.type); });

    engine.scenes->gotoScene("loadnextscene", 10);

    chromebookoffset =
        (services.device.platformName == "Android" && services.device.model == "chromebook") ? 64.0f : 0.0f;
    sessioncounter = 0;
}

void Game::relayout() {
    layout.soX = engine.screen.soX() + 0.0f;
    layout.soY = engine.screen.soY() + 0.0f;
    // The layout values must be new by now, because pinned functions such as the cover's compute
    // from them.
    pins.apply();
    if (ls) ls->relayout();
    // Goes through the loaded scenes, not just the current one, so a scene kept in the background
    // has the right shape when it returns.
    for (const auto& name : engine.scenes->loadedScenes())
        if (auto* scene = dynamic_cast<GameScene*>(engine.scenes->find(name))) scene->relayout();
}

bool Game::cancelAllTimers() {
    while (!timerStash.empty()) {
        cancelTimer(timerStash.back());
        timerStash.pop_back();
    }
    timerStash = {};
    return true;
}

bool Game::cancelAllTransitions() {
    while (!transitionStash.empty()) {
        engine.transitions.cancel(transitionStash.back());
        transitionStash.pop_back();
    }
    transitionStash = {};
    // Started on the engine directly and not through timer(), so its handle is not in the stash
    // and cancelAllTimers leaves it running.
    engine.timers.performWithDelay(1, [this] { ++garbageCollections; });
    return true;
}

eng::TimerHandle Game::timer(double delayMs, std::function<void()> fn, int iterations, eng::Liveness target) {
    auto h = engine.timers.performWithDelay(delayMs, std::move(fn), iterations, std::move(target));
    timerStash.push_back(h);
    return h;
}

eng::TimerHandle Game::timer(double delayMs, std::function<void(const eng::TimerEvent&)> fn, int iterations,
                             eng::Liveness target) {
    auto h = engine.timers.performWithDelay(delayMs, std::move(fn), iterations, std::move(target));
    timerStash.push_back(h);
    return h;
}

eng::TransitionHandle Game::transition(eng::DisplayObject& obj, eng::PropValues to, eng::TransitionParams params) {
    auto h = eng::transitionTo(engine.transitions, obj, to, std::move(params));
    transitionStash.push_back(h);
    return h;
}

eng::TransitionHandle Game::transitionBy(eng::DisplayObject& obj, eng::PropValues by,
                                         eng::TransitionParams params) {
    auto h = eng::transitionBy(engine.transitions, obj, by, std::move(params));
    transitionStash.push_back(h);
    return h;
}

eng::TransitionHandle Game::transition(eng::Liveness target, std::vector<eng::TweenProp> props,
                                       eng::TransitionParams params) {
    auto h = engine.transitions.start(std::move(target), std::move(props), std::move(params));
    transitionStash.push_back(h);
    return h;
}

void Game::removeObject(eng::DisplayObject* obj) {
    if (!obj || obj->isRemoved()) return;
    // Listeners are found by the object's address, so they go first, while the object is certain
    // to be alive.
    engine.frameListeners.removeOwner(obj);
    obj->removeSelf();
}

void Game::cancelTimer(eng::TimerHandle h) {
    if (!h) return;
    engine.timers.cancel(h);
}

// Returns true once the bad file is out of the way and the name is free for a new one. Callers
// must have checked services.documents, which is used here without a test.
bool Game::keepBadStarFileAside(const std::string& why) {
    std::string failure;
    const std::string aside = starpath + kStarFileAsideSuffix;
    if (services.documents->keepAside(kStarFileName, kStarFileAsideSuffix, &failure)) {
        eng::log::line("Star file " + starpath + " holds no star total (" + why + "); kept as " + aside);
        starFileHeld_ = false;
        return true;
    }
    // starFileHeld_ still has its old value here, so repeated failures give one console line.
    if (!starFileHeld_)
        eng::log::line("Star file " + starpath + " holds no star total (" + why + ") and cannot be kept as " +
                       aside + " (" + failure + "); it is left as it is and the total stays in memory");
    starFileHeld_ = true;
    return false;
}

int Game::loadStarFile() {
    memoryStars_ = 0;
    if (!services.documents) return 0;
    eng::SmallFile f = services.documents->readFile(kStarFileName, kMaxStarFileBytes);
    if (f.ok())
        if (auto total = parseStarCount(f.content)) {
            memoryStars_ = *total;
            return *total;
        }
    // A missing file is the normal first run and needs no rescue; anything else unreadable is
    // moved away before the 0 below is written.
    if (f.status != eng::SmallFile::Status::Missing) keepBadStarFileAside(f.ok() ? "not a whole number" : f.why);
    // If the move failed, this call tries it once more and, failing again, returns without
    // touching the file.
    writeStarFile(0);
    return 0;
}

int Game::readStarFile() {
    // While the file is stale, what was earned since lives only in memory.
    if (!services.documents || lastStarWriteFailed_ || starFileHeld_) return memoryStars_;
    eng::SmallFile f = services.documents->readFile(kStarFileName, kMaxStarFileBytes);
    if (f.status == eng::SmallFile::Status::Missing) {
        // Reported once, until a later read finds the file again and resets the flag.
        if (!starReadReported_)
            eng::log::line("Star file " + starpath + " cannot be read; keeping the total in memory");
        starReadReported_ = true;
        return memoryStars_;
    }
    starReadReported_ = false;
    std::optional<int> total = f.ok() ? parseStarCount(f.content) : std::nullopt;
    if (!total) {
        keepBadStarFileAside(f.ok() ? "not a whole number" : f.why);
        return memoryStars_;
    }
    // The file wins over memory when it reads well, so a change made to it on disk is taken over.
    memoryStars_ = *total;
    return *total;
}

bool Game::writeStarFile(int total) {
    // Memory takes the new total before the disk is tried, so a failed write loses nothing during
    // this run. A negative total counts as 0.
    memoryStars_ = total < 0 ? 0 : total;
    if (!services.documents) return false;
    if (starFileHeld_) {
        // Try again to move the broken file aside; until then it is not overwritten.
        eng::SmallFile f = services.documents->readFile(kStarFileName, kMaxStarFileBytes);
        if (f.status != eng::SmallFile::Status::Missing && !keepBadStarFileAside(f.ok() ? "not a whole number" : f.why))
            return false;
        starFileHeld_ = false;
    }
    // On failure the disk still has the older total. With 10 on disk and a failed write of 15,
    // readStarFile answers 15 from memory until a write succeeds.
    lastStarWriteFailed_ = !services.documents->writeWhole(kStarFileName, formatStarCount(memoryStars_));
    return !lastStarWriteFailed_;
}

void Game::blendinLoadingScreen(std::optional<std::string> target) {
    if (ls) ls->blendinLoadingScreen(std::move(target));
}

void Game::blendoutLoadingScreen() {
    if (ls) ls->blendoutLoadingScreen();
}

void Game::changescene2(std::optional<std::string> target) {
    // The scene's own dialogs go with it, without their listeners.
    dialogs.leaveScene(engine.scenes->currentName());
    if (target) state.nextscene = *target;
    // Closes both input gates, the level's and the menu's, so neither is open while the relay
    // runs.
    buttonsactive = 0;
    state.buttonsactive = 0;
    engine.scenes->gotoScene("loadnextscene", 10);
}

void Game::adNetworkListener(const std::string& phase) {
    if (phase == "init") {
        initcheckads = true;
        if (adNetwork) adNetwork->load(eng::AdNetwork::kRewardedVideo);
    } else if (phase == "reward") {
        // A reward counts when the button asked for the video. Clearing the flag here means a
        // second reward event for the same request adds nothing.
        if (calledbybutton) {
            rewardWatched = true;
            calledbybutton = false;
        }
        // Loads the next video straight away, whether or not this reward counted.
        if (adNetwork) adNetwork->load(eng::AdNetwork::kRewardedVideo);
        creditReward();
    } else if (phase == "closed") {
        // The button's video is over: a later reward was not asked for by it.
        calledbybutton = false;
    }
}

void Game::creditReward() {
    if (!rewardWatched) return;
    auto* scene = dynamic_cast<GameScene*>(engine.scenes->current());
    // The scene on show gets the first chance, since it may keep a running total of its own. If it
    // declines, the stars go to the file below.
    if (scene && scene->creditStars(kRewardStars)) {
        rewardWatched = false;
        return;
    }
    // Between scenes the file holds the newest total (the play scene does not write starcounter back).
    rewardWatched = false;
    // With 12 in the file this stores 17 in both the state and the file. A failed write still
    // leaves 17 in memory.
    state.starcounter = readStarFile() + kRewardStars;
    writeStarFile(state.starcounter);
}

void Game::onSystemEvent(const std::string& type) {
    // Other events, and a resume on other platforms, change nothing here.
    if (type == "applicationResume" && services.device.platformName == "Android")
        engine.timers.performWithDelay(500, [this] { systemBarsMode = "immersiveSticky"; });
}

GameScene::GameScene(Game& game, std::string sourceFile)
    : game(game), scope(game.engine, game.timerStash, game.transitionStash), sourceFile_(std::move(sourceFile)) {}

void GameScene::onError(const std::string& message) {
    // The source file name tells the scenes apart in the error text.
    game.analytics.logEvent("Runtime Error in " + sourceFile_ + ": " + message + " : ");
}

}  // namespace cw
