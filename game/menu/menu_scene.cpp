/*
 * Runs the main menu: the first show phase loads the artwork and installs the panels, the second
 * builds the car carousel and starts the fade-ins, after which the named buttons get their touch
 * handler. Input passes one gate, game.state.buttonsactive, which a press shuts and its action or
 * a timer opens again; washChosen overrules it once an unlocked tile was tapped. Finger and arrows
 * end in the same two slide methods, where currentSlide and game.lastlevel move together. hide
 * stops what is pending, destroy takes down objects and sounds.
 */
#include "game/menu/menu_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/display/sprite.h"
#include "game/menu/menu_extras.h"
#include "game/shell/bitmap_font.h"
#include "game/shell/emitters.h"

namespace cw {

using eng::ScenePhase;
using eng::TouchPhase;
namespace ease = eng::easing;
namespace load = mainmenu_load_data;

namespace {
constexpr int kMusicChannel = 1, kClickChannel = 6, kCarClickChannel = 7, kSlideChannel = 11;
// Tiles and dots count from 1 to this number, while the vectors behind them start at 0, hence the
// n - 1 in the lookups. The last tile leads to the rating popup, not to a wash.
constexpr int kLastTile = load::kTiles;
}  // namespace

MainMenuScene::MainMenuScene(Game& g)
    : GameScene(g, "mainmenu.lua"), particles(newAssetParticles(g.engine.stage, g.engine.random)) {
    // Actions are found by the image's own name, here left and right, whereas wiredButtons and
    // data.get go by the data key, such as btn_left. A new button needs both.
    buttonActions["left"] = [this](eng::DisplayObject&) { pageArrow("left"); };
    buttonActions["right"] = [this](eng::DisplayObject&) { pageArrow("right"); };
}

// The visible left edge lies at soX, negative on a wide screen. With W 480 and a tile 300 wide,
// soX 0 gives min(-240, -158) = -240; soX -100 gives min(-240, -258) = -258, so the tile's right
// side ends at -108, 8 short of the edge.
float MainMenuScene::parkedLeft() const {
    const auto& L = game.layout;
    return std::min(-L.W / 2, L.soX - load::kTileW / 2 - 8);
}

float MainMenuScene::parkedRight() const {
    const auto& L = game.layout;
    return std::max(1.5f * L.W, L.W - L.soX + load::kTileW / 2 + 8);
}

void MainMenuScene::relayout() {
    const auto& L = game.layout;
    if (auto group = carousel.lock()) {
        // The group takes the soY shift and each tile subtracts it again, so the tiles stay at 0.4
        // of the height. With H 320 and soY -20 a tile has y 148 in a group at -20, which is 128
        // in the view.
        group->y = L.soY;
        for (auto& t : slides)
            if (auto tile = t.lock()) tile->y = L.H * 0.4f - L.soY;
        // Under a finger the tiles stay where they are; its release places them anew.
        if (!padTouch_) {
            // Running slides aim at the old parked places, and placeNeighbours passes over tiles
            // that are still moving, so they have to be cancelled before the jump.
            for (auto& [n, h] : tileTweens_) game.engine.transitions.cancel(h);
            tileTweens_.clear();
            jumpToImage(currentSlide);
        }
    }
    // Moved only if it is still the group this scene inserted. The position repeats the one in
    // printStars; change both together.
    if (game.fonttasks && game.fonttasks->textgroup && game.fonttasks->textgroup == digits_.lock()) {
        game.fonttasks->textgroup->x = L.W * 0.94f - L.soX - game.chromebookoffset;
        game.fonttasks->textgroup->y = L.soY + 14;
    }
}

eng::Image* MainMenuScene::slide(int n) const {
    // Null outside the list, so callers may ask for the tile before the first or after the last.
    // The pointer owns nothing: do not keep it.
    if (n < 1 || n > static_cast<int>(slides.size())) return nullptr;
    return slides[static_cast<size_t>(n - 1)].lock().get();
}

void MainMenuScene::playOn(const std::string& sound, int channel, int loops) {
    auto* audio = game.services.audio;
    if (!audio || !data.loaded(sound)) return;
    eng::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    data.soundplay[sound] = audio->play(data.sounds[sound], o);
}

void MainMenuScene::playClick() {
    if (auto* audio = game.services.audio) audio->stop(kClickChannel);
    playOn("click", kClickChannel);
}

// ---- scene life -------------------------------------------------------------------------------------

void MainMenuScene::show(ScenePhase phase) {
    auto& s = game.state;
    if (phase == ScenePhase::Will) {
        s.returnTo = "nil";
        // The scene object may be shown again without being rebuilt (a reload through the relay).
        washChosen = false;
        game.engine.touch.setMultitouch(true);
        game.sessioncounter += 1;
        language_ = game.globallanguage;

        // The level saved the total it earned; the file is the truth, and is rewritten as read.
        s.starcounter = game.readStarFile();
        game.writeStarFile(s.starcounter);

        if (game.fonttasks) {
            game.fonttasks->createBitMapFont();
            auto digits = view().insert(game.fonttasks->textgroup);
            digits->alpha = 0;
            digits_ = digits;
        }
        // The installers below look up groups and images in data, so it has to be filled first;
        // without the gui group the reward part installs nothing.
        load::loadstuff(game, data, view(), s.musicon);
        installSettingsPanel(*this);
        // The ambience first: the reward and the how-to screen lie above its bonus star and hints.
        installAmbience(*this);
        installRewardAndHowto(*this);
        installPrompts(*this);

        game.werbecounter += 1;
        if (prompts.showwerbung) prompts.showwerbung(view());
        return;
    }

    // The panel's backdrop and the how-to picture keep touches from what lies behind them.
    for (const char* cover : {"settingsbg", "howtoscreen"})
        if (auto o = data.get(cover)) o->onTouch = [](eng::TouchEvent&) { return true; };

    for (auto& t : data.levelimages)
        if (auto tile = t.lock()) tile->alpha = 1;
    buildCarousel(data.levelimages);
    // wireButtons opens the gate as well, at about 520 ms: 20 until intro, 100 of delay, 400 of
    // fade. A tile tapped between the two stays chosen all the same, since carouselTouch and
    // pressButton ask for washChosen besides the gate.
    scope.after(700, [this] { game.state.buttonsactive = 1; });
    if (auto* gui = data.group("gui")) gui->toFront();
    if (auto* settings = data.group("settings")) settings->toFront();

    printStars();
    scope.after(20, [this] { intro(); });
    scope.after(350, [this] { game.blendoutLoadingScreen(); });

    auto& scenes = *game.engine.scenes;
    scenes.removeScene("TW_logo");
    scenes.removeScene("werbung.werbung");
    scenes.removeHidden();
    // The steps run in the alphabetical order of their panel names, as the map keeps them.
    for (auto& [name, step] : onShown)
        if (step) step();
}

void MainMenuScene::intro() {
    if (auto* audio = game.services.audio) {
        audio->stop(kMusicChannel);
        playOn("maintheme", kMusicChannel, -1);
        if (game.state.musicon == 1) audio->fade(kMusicChannel, 1000, 1);
        else audio->fade(kMusicChannel, 1, 0);
    }

    auto fadeIn = [this](eng::DisplayObject* o, float to, double delay, double ms, ease::Fn e,
                         std::function<void()> done = {}) {
        // False tells the caller that no tween was started and that done will not be called.
        if (!o) return false;
        eng::TransitionParams p{.timeMs = ms, .delayMs = delay, .easing = e, .onComplete = std::move(done)};
        scope.tween(*o, {{"alpha", to}}, p);
        return true;
    };

    // Dot i begins after 20 * i ms and takes 300, so the last dot finishes last. Only then is the
    // current page's dot switched to lit: earlier, its own fade would bring the unlit image back.
    for (int i = 1; i <= kLastTile; ++i) {
        std::function<void()> done;
        if (i == kLastTile) {
            done = [this] {
                // A lastlevel of 0 is clamped to 1 and becomes index 0, where a bare 0 - 1 would
                // turn into a huge size_t.
                const size_t lit = static_cast<size_t>(std::clamp(game.lastlevel, 1, kLastTile) - 1);
                if (auto off = data.slidepoint_off[lit].lock()) off->alpha = 0;
                if (auto on = data.slidepoint_on[lit].lock()) on->alpha = 1;
            };
        }
        fadeIn(data.slidepoint_off[static_cast<size_t>(i - 1)].lock().get(), 1, 20.0 * i, 300, ease::outQuad, done);
    }
    fadeIn(data.get("sun").get(), 1, 70, 500, ease::inQuad);
    fadeIn(data.get("sun2").get(), 1, 20, 500, ease::inQuad);
    for (MenuData::Arrow* arrow : {&data.btn_left, &data.btn_right}) {
        auto b = arrow->image.lock();
        if (!b) continue;
        // An arrow greyed out meanwhile ends dim.
        fadeIn(b.get(), 1, 100, 400, ease::outQuad, [arrow, ref = arrow->image] {
            if (auto o = ref.lock(); o && !arrow->isactive) o->alpha = 0.65f;
        });
    }
    fadeIn(data.get("star").get(), 1, 500, 400, ease::outQuad);
    fadeIn(digits_.lock().get(), 1, 500, 400, ease::outQuad);
    // The buttons are wired once the gear has faded in; without a gear, at the same moment.
    if (!fadeIn(data.get("btn_settings").get(), 1, 100, 400, ease::inQuad, [this] { wireButtons(); }))
        scope.after(500, [this] { wireButtons(); });
    fadeIn(data.get("settingsgfx").get(), 1, 100, 400, ease::inQuad);
    fadeIn(data.get("btn_reward").get(), 0.2f, 100, 400, ease::inQuad);
}

void MainMenuScene::wireButtons() {
    // These are data keys, and a key without an object is passed over, so the panels must have
    // been installed by now.
    for (const auto& name : wiredButtons)
        if (auto b = data.get(name)) b->onTouch = [this](eng::TouchEvent& ev) { return menuButtonTouch(ev); };
    game.state.buttonsactive = 1;
    game.buttonsactive = 1;
}

void MainMenuScene::hide(ScenePhase phase) {
    if (phase != ScenePhase::Will) return;
    // The panels' steps come first, while their timers and tweens still exist. A tween that a step
    // starts here is cancelled by the lines that follow.
    for (auto& [name, step] : onHiding)
        if (step) step();
    game.cancelAllTimers();
    game.engine.transitions.cancelAll();
    game.cancelAllTransitions();
}

void MainMenuScene::destroy() {
    if (auto* audio = game.services.audio) {
        for (auto& [name, channel] : data.soundplay)
            if (channel > 0) audio->stop(channel);
        for (int ch = 1; ch <= eng::Audio::kChannels; ++ch)
            if (audio->isPlaying(ch)) audio->stop(ch);
    }
    if (prompts.deletewerbung) prompts.deletewerbung();
    if (prompts.closeratingpopup) prompts.closeratingpopup();

    auto removeAll = [this](auto& list) {
        for (auto& o : list) game.removeObject(o);
        list.clear();
    };
    game.removeObject(digits_);
    digits_.reset();
    removeAll(data.var.skystars);
    removeAll(slides);
    removeAll(data.levelimages);
    // bonuslock runs parallel to levelimages and is read with the same index, so the two are
    // emptied together.
    data.bonuslock.clear();
    game.removeObject(carouselPad);
    carouselPad.reset();
    game.removeObject(carousel);
    carousel.reset();
    removeAll(data.bubbleparticles);
    removeAll(data.bubbles);
    removeAll(data.bubblegroups);
    removeAll(data.slidepoint_on);
    removeAll(data.slidepoint_off);

    if (auto* audio = game.services.audio)
        for (auto& [name, id] : data.sounds) audio->unload(id);
    data.sounds.clear();
    data.soundplay.clear();
    for (auto& [name, o] : data.gfx) game.removeObject(o);
    data.gfx.clear();
    for (auto& [name, grp] : data.groups) game.removeObject(grp);
    data.groups.clear();
    data.var = {};
    data.sheets.clear();

    // The scene may be gone when the timer fires, so it captures the game and not this, and it
    // runs on the engine's timers instead of the scene's scope.
    Game& g = game;
    g.engine.timers.performWithDelay(1, [&g] { g.garbageCollections += 1; });
}

// ---- the carousel -----------------------------------------------------------------------------------

void MainMenuScene::buildCarousel(const std::vector<eng::Ref<eng::Image>>& tiles) {
    const auto& L = game.layout;
    auto pad = std::make_shared<eng::Rect>(load::kTileW, load::kTileH);
    // Only the tile's own shape takes touches.
    pad->setMask(data.var.levelmask);
    pad->mask->xScale = pad->mask->yScale = 0.5f;
    pad->x = L.W / 2;
    pad->y = L.H * 0.4f;
    pad->setFillColor(0.5f, 0.5f, 0.5f);
    pad->alpha = 0.05f;
    pad->name = "carouselPad";
    view().insert(pad);
    carouselPad = pad;

    auto group = std::make_shared<eng::Group>();
    group->x = 0;
    group->y = L.soY;
    slides = tiles;
    for (size_t i = 0; i < slides.size(); ++i) {
        auto tile = slides[i].lock();
        if (!tile) continue;
        tile->x = i == 0 ? centre() : parkedRight();
        tile->y = L.H * 0.4f - L.soY;
        group->insert(tile);
    }
    view().insert(group);
    carousel = group;
    pad->toBack();

    currentSlide = 1;
    if (game.lastlevel == 1) greyOut(data.btn_left);
    pad->onTouch = [this](eng::TouchEvent& ev) { return carouselTouch(ev); };
    // startWash stores the chosen car in objectnumber, so the menu reopens at that tile. This
    // placing replaces the rough one in the loop above.
    jumpToImage(game.objectnumber);
}

// Places the tiles without animation: for n = 3, tiles 1 and 2 go left, 3 to the centre, the rest
// right. Dots, arrows and game.lastlevel are left to the caller. Needs at least one slide, because
// clamp's bounds must be in order.
void MainMenuScene::jumpToImage(int n) {
    n = std::clamp(n, 1, static_cast<int>(slides.size()));
    for (int i = 1; i <= static_cast<int>(slides.size()); ++i)
        if (auto* t = slide(i)) t->x = i < n ? parkedLeft() : i > n ? parkedRight() : centre();
    currentSlide = n;
    placeNeighbours(n);
}

void MainMenuScene::placeNeighbours(int n) {
    // A tile still on its way is left to finish: its own animation brings it to rest.
    auto park = [this](int i, float x) {
        auto* t = slide(i);
        if (!t) return;
        // After a slide from 2 to 3, tile 2 is the left neighbour but still moving, so it is left
        // alone; tile 4 has no running tween and is set to the right at once, ready to come in.
        auto it = tileTweens_.find(i);
        if (it != tileTweens_.end() && game.engine.transitions.isActive(it->second)) return;
        t->x = x;
    };
    park(n + 1, parkedRight());
    park(n - 1, parkedLeft());
}

eng::TransitionHandle MainMenuScene::moveTile(int n, float x, double ms, ease::Fn e) {
    auto* t = slide(n);
    if (!t) return {};
    // The tween is noted twice: in tileTweens_ for placeNeighbours and relayout, and in lastSlide_
    // for the finger. Each call overwrites lastSlide_, so the order of calls decides which tile a
    // finger stops; slideToNext moves the incoming tile last.
    auto h = scope.tween(*t, {{"x", x}}, {.timeMs = ms, .easing = e});
    tileTweens_[n] = h;
    lastSlide_ = h;
    return h;
}

// n is the tile to leave, not the one to reach: slideToNext(3) sends 3 to the left, brings 4 to
// the centre and ends with currentSlide 4. The callers see to it that a next tile exists.
void MainMenuScene::slideToNext(std::optional<int> n) {
    if (n) currentSlide = *n;
    moveTile(currentSlide, parkedLeft(), 500, ease::outQuad);
    moveTile(currentSlide + 1, centre(), 500, ease::outQuad);
    if (auto* audio = game.services.audio) audio->stop(kSlideChannel);
    playOn("slide", kSlideChannel);
    currentSlide += 1;
    // Has to follow moveTile: the tile just left has become a neighbour, and only its recorded
    // tween keeps it from jumping to its parked place.
    placeNeighbours(currentSlide);
    // The arrows have set lastlevel already, a finger has not. updateSlidePoints lights the dot of
    // lastlevel, so the finger path slides first and updates the dots afterwards.
    game.lastlevel = currentSlide;
    if (currentSlide == kLastTile) greyOut(data.btn_right);
    else makeActive(data.btn_right);
    if (currentSlide != 1) makeActive(data.btn_left);
}

void MainMenuScene::slideToPrevious(std::optional<int> n) {
    if (n) currentSlide = *n;
    moveTile(currentSlide, parkedRight(), 500, ease::outQuad);
    moveTile(currentSlide - 1, centre(), 500, ease::outQuad);
    if (auto* audio = game.services.audio) audio->stop(kSlideChannel);
    playOn("slide", kSlideChannel);
    currentSlide -= 1;
    game.lastlevel = currentSlide;
    placeNeighbours(currentSlide);
    if (currentSlide == 1) greyOut(data.btn_left);
    else makeActive(data.btn_left);
    if (currentSlide != kLastTile) makeActive(data.btn_right);
}

void MainMenuScene::snapBack() {
    moveTile(currentSlide, centre(), 300, ease::inQuad);
    moveTile(currentSlide - 1, parkedLeft(), 300, ease::inQuad);
    moveTile(currentSlide + 1, parkedRight(), 300, ease::inQuad);
}

bool MainMenuScene::carouselTouch(eng::TouchEvent& ev) {
    auto& router = game.engine.touch;
    auto pad = carouselPad.lock();
    // The finger counts only if it began on the pad and the router still gives it to the pad; a
    // second finger moves nothing.
    const bool focused = pad && padTouch_ == ev.id && router.focus(ev.id) == pad.get();
    switch (ev.phase) {
        case TouchPhase::Began:
            if (washChosen || game.state.buttonsactive != 1 || !pad) break;
            game.state.buttonsactive = 0;
            router.setFocus(pad.get(), ev.id);
            padTouch_ = ev.id;
            touchStartX_ = touchLastX_ = ev.x;
            break;
        case TouchPhase::Moved: {
            if (!focused) break;
            // A running slide would go on writing the tile's x against the finger.
            game.engine.transitions.cancel(lastSlide_);
            const float step = ev.x - touchLastX_;
            touchLastX_ = ev.x;
            for (int i : {currentSlide - 1, currentSlide, currentSlide + 1})
                if (auto* t = slide(i)) t->x += step;
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!focused) break;
            const float d = ev.x - touchStartX_;
            // Up to 4 units is a tap, more than 40 turns the page, and anything between springs
            // back. On tile 2 a drag of -60 goes to tile 3 and -20 returns to 2; on the last tile
            // -60 returns too.
            if (std::fabs(d) <= 4) {
                startTile(currentSlide);
            } else if (d < -40 && currentSlide < kLastTile) {
                slideToNext();
                updateSlidePoints(currentSlide, currentSlide - 1);
            } else if (d > 40 && currentSlide > 1) {
                slideToPrevious();
                updateSlidePoints(currentSlide, currentSlide + 1);
            } else {
                snapBack();
            }
            if (ev.phase == TouchPhase::Cancelled) snapBack();
            router.setFocus(nullptr, ev.id);
            padTouch_.reset();
            // A chosen wash keeps the gate shut until the menu has gone.
            if (!washChosen) game.state.buttonsactive = 1;
            break;
        }
    }
    return true;
}

void MainMenuScene::updateSlidePoints(int a, std::optional<int> b) {
    // There are two ways in. With b, the tiles have been sent on already, and a is the new page, b
    // the old. Without b, a is the page being left, lastlevel is the target and the slide starts
    // here: with lastlevel 4, updateSlidePoints(3) unlights dot 3, lights dot 4 and calls
    // slideToNext(3).
    if (slidePointsBusy_) return;
    slidePointsBusy_ = true;
    game.state.buttonsactive = 0;
    auto dot = [](std::vector<eng::Ref<eng::Image>>& list, int i) -> eng::Image* {
        if (i < 1 || i > static_cast<int>(list.size())) return nullptr;
        return list[static_cast<size_t>(i - 1)].lock().get();
    };
    if (auto* off = dot(data.slidepoint_off, a)) off->alpha = 1;
    if (auto* on = dot(data.slidepoint_on, a)) on->alpha = 0;

    if (auto* lit = dot(data.slidepoint_on, game.lastlevel)) {
        lit->xScale = lit->yScale = 0.25f;
        scope.tween(*lit, {{"xScale", 1}, {"yScale", 1}}, {.timeMs = 500, .delayMs = 2, .easing = ease::outElastic});
        scope.tween(*lit, {{"alpha", 1}}, {.timeMs = 20, .easing = ease::outQuad});
    }
    if (!b) {
        if (a < game.lastlevel) slideToNext(a);
        else if (a > game.lastlevel) slideToPrevious(a);
    } else {
        if (auto* on = dot(data.slidepoint_on, *b)) on->alpha = 0;
        if (auto* off = dot(data.slidepoint_off, *b)) off->alpha = 1;
    }
    scope.after(100, [this] {
        slidePointsBusy_ = false;
        game.state.buttonsactive = 1;
    });
}

// ---- arrows -----------------------------------------------------------------------------------------

void MainMenuScene::greyOut(MenuData::Arrow& arrow) {
    auto b = arrow.image.lock();
    if (!b || !arrow.isactive) return;
    b->filter.kind = eng::FilterKind::Greyscale;
    arrow.isactive = false;
    b->alpha = 0.65f;
}

void MainMenuScene::makeActive(MenuData::Arrow& arrow) {
    auto b = arrow.image.lock();
    if (!b || arrow.isactive) return;
    b->filter.kind = eng::FilterKind::None;
    arrow.isactive = true;
    b->alpha = 1;
}

bool MainMenuScene::isActive(const MenuData::Arrow& arrow) { return arrow.image && arrow.isactive; }

void MainMenuScene::pageArrow(const std::string& side) {
    const bool left = side == "left";
    MenuData::Arrow& button = left ? data.btn_left : data.btn_right;
    const int end = left ? 1 : kLastTile;
    // The page being left. lastlevel moves on now, and updateSlidePoints compares the two 60 ms
    // later to learn the direction: going left from 2, o is 2 and lastlevel 1, so
    // slideToPrevious(2) follows.
    const int o = game.lastlevel;
    if (game.lastlevel == end) {
        greyOut(button);
    } else {
        game.lastlevel += left ? -1 : 1;
        makeActive(data.btn_left);
        makeActive(data.btn_right);
    }
    if (isActive(button) && data.loaded("click")) {
        game.state.buttonsactive = 0;
        scope.after(60, [this, o] { updateSlidePoints(o); });
        playClick();
    } else {
        // pressButton shut the gate before calling this, and with no slide to come nothing else
        // here would open it.
        game.state.buttonsactive = 1;
    }
}

// ---- tiles ------------------------------------------------------------------------------------------

void MainMenuScene::startTile(int n) {
    auto& s = game.state;
    if (n == kLastTile) {
        s.returnTo = "mainmenu";
        if (prompts.showratingpopup) prompts.showratingpopup(view());
        scope.after(300, [this] { game.state.buttonsactive = 1; });
        return;
    }
    s.buttonsactive = 0;
    s.returnTo = "mainmenu";
    // A tile that is gone counts as unlocked, and bonuslock is then not read.
    const bool locked = slide(n) && data.bonuslock.at(static_cast<size_t>(n - 1));
    startWash("levels.level" + std::to_string(n), n, locked);
}

void MainMenuScene::startWash(const std::string& sceneName, int n, bool locked) {
    // The choice is fixed at the tap, before the animation, so nothing pressed meanwhile can
    // change it. A locked tile sets no scene.
    if (!locked) {
        game.state.nextscene = sceneName;
        game.objectnumber = n;
        washChosen = true;
    } else {
        lockedMark = true;
        if (onLockedTile) onLockedTile(n);
    }
    playOn("carclick", kCarClickChannel);

    auto after = [this, locked] {
        if (locked) {
            lockedMark = false;
            return;
        }
        // The press animation takes 100 + 200 + 100 = 400 ms, so the loading screen begins about a
        // second after the tap.
        scope.after(600, [this] {
            game.state.returnTo = "mainmenu";
            game.blendinLoadingScreen();
            if (game.state.musicon == 1 && game.services.audio) game.services.audio->fade(kMusicChannel, 1200, 0);
        });
    };
    auto* tile = slide(n);
    if (!tile) {
        after();
        return;
    }
    eng::Ref<eng::Image> ref = slides[static_cast<size_t>(n - 1)];
    auto scaleTo = [this, ref](float s, double ms, ease::Fn e, std::function<void()> next) {
        if (auto t = ref.lock())
            scope.tween(*t, {{"xScale", s}, {"yScale", s}}, {.timeMs = ms, .easing = e, .onComplete = next});
    };
    // The steps run after startWash has returned, so each one holds copies of scaleTo and after
    // rather than references.
    scaleTo(1.1f, 100, ease::inQuad, [scaleTo, after] {
        scaleTo(0.9f, 200, ease::inOutQuad, [scaleTo, after] { scaleTo(1.0f, 100, ease::outQuad, after); });
    });
}

// ---- buttons ----------------------------------------------------------------------------------------

bool MainMenuScene::menuButtonTouch(eng::TouchEvent& ev) {
    auto& router = game.engine.touch;
    eng::DisplayObject* button = ev.target;
    if (!button) return true;
    if (ev.phase == TouchPhase::Began) {
        router.setFocus(button, ev.id);
        return true;
    }
    if (router.focus(ev.id) != button) return true;
    // One touch acts at most once, on its first move or its release.
    router.setFocus(nullptr, ev.id);
    pressButton(*button);
    return true;
}

void MainMenuScene::pressButton(eng::DisplayObject& button) {
    if (washChosen || game.state.buttonsactive != 1) return;
    // Shut before the action runs; an action that is found has to open the gate again itself, at
    // once or later.
    game.state.buttonsactive = 0;

    // Keeps the button alive through its own action, even if that takes it off the stage.
    auto keep = button.shared_from_this();
    auto it = buttonActions.find(button.name);
    // A button that is not ready to be used (the dim reward button) acts like one without a name.
    const bool ready = !notReady.count(button.name);
    if (it != buttonActions.end() && ready) it->second(button);
    else game.state.buttonsactive = 1;
}

bool MainMenuScene::keyShortcut(const std::string& key) {
    if (key != "Left" && key != "Right") return false;
    // The arrow buttons' own press, once the intro has wired them; taken either way, so that a child
    // mashing the arrows pages the carousel and nothing else.
    auto button = data.get(key == "Left" ? "btn_left" : "btn_right");
    if (button && button->onTouch) pressButton(*button);
    return true;
}

// ---- star total -------------------------------------------------------------------------------------

void MainMenuScene::printStars() {
    if (!game.fonttasks) return;
    const auto& L = game.layout;
    printed_ = std::to_string(game.state.starcounter) + " ";
    game.fonttasks->ManiacPrint(printed_, L.W * 0.94f - L.soX - game.chromebookoffset, L.soY + 14);
}

bool MainMenuScene::creditStars(int n) {
    // False tells the caller that no reward part is installed and nothing was credited.
    if (!onCreditStars) return false;
    onCreditStars(n);
    return true;
}

// ---- dump -------------------------------------------------------------------------------------------

nlohmann::json MainMenuScene::dumpMenu() {
    using nlohmann::json;
    auto shows = [](const eng::DisplayObject* o) { return o && o->isVisible && o->alpha > 0; };
    json out;
    out["currentSlide"] = currentSlide;
    out["settingsOpen"] = shows(data.group("settings"));
    out["howtoOpen"] = shows(data.get("howtoscreen").get());
    out["ratingOpen"] = prompts.ratingOpen ? prompts.ratingOpen() : false;
    json locked = json::array();
    for (size_t i = 0; i < data.levelimages.size(); ++i)
        locked.push_back(data.levelimages[i] && data.bonuslock.at(i));
    out["locked"] = locked;
    if (auto r = data.get("btn_reward"))
        out["rewardButton"] = {{"alpha", r->alpha}, {"clickAllowed", !notReady.count(r->name)}};
    else
        out["rewardButton"] = nullptr;

    // What the player sees: the tile in the middle, the lit dot, the arrows and the digits.
    json centred = nullptr;
    // Half a unit of tolerance is allowed. While the tiles are under way there may be none in the
    // middle, which gives null.
    for (int i = 1; i <= static_cast<int>(slides.size()); ++i)
        if (auto* t = slide(i); t && std::fabs(t->x - centre()) < 0.5f) centred = i;
    out["centredTile"] = centred;
    json lit = json::array();
    for (size_t i = 0; i < data.slidepoint_on.size(); ++i)
        if (shows(data.slidepoint_on[i].lock().get())) lit.push_back(i + 1);
    out["litDots"] = lit;
    using Named = std::pair<const char*, MenuData::Arrow*>;
    for (auto [name, arrow] : {Named{"btn_left", &data.btn_left}, Named{"btn_right", &data.btn_right}}) {
        auto b = arrow->image.lock();
        out["arrows"][name] = b ? json{{"active", arrow->isactive},
                                       {"alpha", b->alpha},
                                       {"greyscale", b->filter.kind == eng::FilterKind::Greyscale}}
                                : json(nullptr);
    }
    if (auto d = digits_.lock()) {
        std::string shown;
        for (auto& c : d->children()) {
            if (c->kind() != eng::Kind::Sprite) continue;
            // The digits are read back from the sprites' sheet frames: 1 to 9 are themselves, 10
            // is zero, anything else a question mark. Frames 1, 10, 5 give 105.
            int f = static_cast<eng::Sprite&>(*c).sheetFrame();
            shown += f == 10 ? '0' : (f >= 1 && f <= 9 ? static_cast<char>('0' + f) : '?');
        }
        const auto& kids = view().children();
        out["digits"] = {{"shown", shown},
                         {"alpha", d->alpha},
                         {"inFront", !kids.empty() && kids.back().get() == d.get()}};
    } else {
        out["digits"] = nullptr;
    }
    return out;
}

void registerMenuScene(Game& game) {
    game.engine.scenes->registerScene("mainmenu", [&game] { return std::make_unique<MainMenuScene>(game); });
}

}  // namespace cw
