/*
 * Ties one wash to the scene's life and reports its state as JSON. The constructor packs the
 * game's values, services and callbacks into a host, and the level works through that host alone
 * where it needs the shell. Showing the scene builds a level and then starts its entrance, hiding
 * stops timers and transitions, and destroying tears the level down. Between those points keys,
 * star credits and layout changes are passed on to the level, and do nothing to it when there is
 * none. The dump functions only read, and give null for objects that are gone.
 */
#include "game/level/level1_scene.h"
#include "game/level/magnifier/magnifier.h"
#include "game/level/dragon/dragon.h"

#include <stdexcept>

#include "game/shell/emitters.h"
#include "game/shell/bitmap_font.h"

namespace cw {

Level1Scene::Level1Scene(Game& g) : GameScene(g, "level1") {
    // Checked before anything else, because the host below dereferences the audio pointer.
    if (!g.services.audio) throw std::runtime_error("the play scene needs the audio channels");
    particles_ = newAssetParticles(g.engine.stage, g.engine.random);
    // The callbacks hold the game by reference, so the game must outlive this scene and its host.
    host_.reset(new LevelHost{
        .engine = g.engine,
        .audio = *g.services.audio,
        .particles = particles_.get(),
        .W = g.layout.W,
        .H = g.layout.H,
        .soX = g.layout.soX,
        .soY = g.layout.soY,
        .language = g.textlanguage,
        .musicon = g.state.musicon,
        .nextscene = g.state.nextscene,
        .starcounter = g.state.starcounter,
        .returnTo = g.state.returnTo,
        .buttonsactive = g.buttonsactive,
        .SpecialActionActive = g.SpecialActionActive,
        .objectnumber = g.objectnumber,
        .lastlevel = g.lastlevel,
        .calledbybutton = g.calledbybutton,
        .timerStash = g.timerStash,
        .transitionStash = g.transitionStash,
        .blendinLoadingScreen = [&g](const std::string& target) { g.blendinLoadingScreen(target); },
        .blendoutLoadingScreen = [&g] { g.blendoutLoadingScreen(); },
        .createBitMapFont = [&g]() -> std::shared_ptr<eng::Group> {
            // The font tasks are made on the first request and kept in the game; later calls reuse
            // them but run createBitMapFont again.
            if (!g.fonttasks) g.fonttasks = std::make_unique<FontTasks>();
            g.fonttasks->createBitMapFont();
            return g.fonttasks->textgroup;
        },
        .ManiacPrint = [&g](const std::string& text, float x, float y) {
            // Printing before the font was requested does nothing.
            if (g.fonttasks) g.fonttasks->ManiacPrint(text, x, y);
        },
        .writeStarFile = [&g](int total) { g.writeStarFile(total); },
        .alerts = g.services.alerts,
        .showAlert = [&g](const std::string& title, const std::string& message, const std::string& button) {
            g.showAlert("showalert", title, message, {button}, nullptr);
        },
        .physics = g.physics,
        .activateListener = &g.activateListener,
    });
}

// Members are destroyed in reverse order: level, host, particles. The level's destructor still
// reaches the engine through the host, so level_ must stay declared after host_.
Level1Scene::~Level1Scene() = default;

// Called twice per entry. "Will" builds the level while the scene is not yet shown, and the second
// phase starts the entrance on what was built.
void Level1Scene::show(eng::ScenePhase phase) {
    if (phase == eng::ScenePhase::Will) {
        game.state.returnTo = "mainmenu";
        game.engine.touch.setMultitouch(false);
        level_ = std::make_unique<Level>(*host_);
        level_->loadstuff(view(), game.state.starcounter, game.state.nextscene);
        return;
    }
    if (level_) level_->entrance();
    // Only the play scene stays: the menu, the splash and the relay go now.
    game.engine.scenes->removeHidden();
    game.timer(1, [this] { ++game.garbageCollections; });
}

// Works in the "Will" phase only, while the level still exists, so no timer or tween fires into it
// during the teardown. The engine's transitions are all cancelled, not just this level's.
void Level1Scene::hide(eng::ScenePhase phase) {
    if (phase != eng::ScenePhase::Will) return;
    game.cancelAllTimers();
    game.engine.transitions.cancelAll();
    game.cancelAllTransitions();
}

// The teardown needs a live level, so deletestuff comes before the reset. A second call finds no
// level and returns.
void Level1Scene::destroy() {
    if (!level_) return;
    level_->deletestuff();
    level_.reset();
}

// The result says whether the key was taken, not whether a tool changed: a digit pressed during
// tool use, or one without a button, still returns true.
bool Level1Scene::keyShortcut(const std::string& key) {
    // The length test stands first, so an empty string never reaches key[0].
    if (!level_ || key.size() != 1 || key[0] < '0' || key[0] > '9') return false;
    // "0" stands for the tenth button and "7" for the seventh, which is actionbuttons[6].
    const size_t n = key[0] == '0' ? 10 : size_t(key[0] - '0');
    // Not while a finger uses a tool: the tool in use would change under it.
    if (level_->selection.toolinuse || n > level_->actionbuttons.size()) return true;
    if (auto b = level_->actionbuttons[n - 1].lock()) level_->selection.AB_tap_listener(*b);
    return true;
}

bool Level1Scene::creditStars(int n) {
    if (!level_) return false;
    level_->meters.countupnow(n);
    return true;
}

// The host gets the new values first, because the level reads them from there when it lays itself
// out.
void Level1Scene::relayout() {
    host_->W = game.layout.W;
    host_->H = game.layout.H;
    host_->soX = game.layout.soX;
    host_->soY = game.layout.soY;
    if (level_) level_->relayout();
}

nlohmann::json Level1Scene::dumpLevel() {
    if (!level_) return nullptr;
    return levelDump(*level_, game.SpecialActionActive);
}

namespace {
// Starts at index 3 and steps by 4, so it reads just the alpha byte of each RGBA pixel. Two pixels
// with alphas 0 and 9 count as 1; no picture counts as 0.
size_t opaquePixels(const eng::Pixels* px) {
    size_t n = 0;
    if (px)
        for (size_t i = 3; i < px->rgba.size(); i += 4) n += px->rgba[i] > 0;
    return n;
}

// The glass and its bugs on screen, so that a scripted run can find and tap them.
nlohmann::json magnifierDump(const Level& l, const Magnifier* m) {
    using nlohmann::json;
    if (!m) return nullptr;
    json bugs = json::array();
    for (auto& bug : m->alienbugs) {
        auto b = bug.sprite.lock();
        if (!b) {
            // A vanished bug leaves a null in its place, so positions in the list still match
            // alienbugs.
            bugs.push_back(nullptr);
            continue;
        }
        const eng::Vec2 p = b->localToContent(0, 0);
        // Its home point on screen with the glass where it stands now.
        eng::Vec2 home = p;
        // The home point is stored in the picture's coordinates and goes through the parent to
        // reach the screen. Without a parent the bug's present position is given instead.
        if (auto* pic = b->parent())
            home = pic->localToContent(bug.originalX, bug.originalY);
        bugs.push_back({{"x", p.x}, {"y", p.y}, {"homex", home.x}, {"homey", home.y}, {"visible", b->isVisible}, {"alpha", b->alpha},
                        {"found", !bug.isActive}, {"sequence", b->sequence()}});
    }
    auto pic = m->lupenscreenshot.lock();
    auto shot = m->screenshotimg.lock();
    auto glass = l.toolgroups[4].lock();
    // In the snapshot entry, "pixels" is the bitmap's width, while "opaque" counts the pixels that
    // are not fully transparent.
    return {{"fiveactives", m->fiveactives},
            {"glassvisible", glass && glass->isVisible},
            {"stripTop", l.bottomgroup.lock() ? json(l.bottomgroup.lock()->contentBounds().yMin) : json(nullptr)},
            {"aliencheck", m->aliencheck},
            {"picture", pic ? json{{"x", pic->x}, {"y", pic->y}, {"visible", pic->isVisible}} : json(nullptr)},
            {"snapshot", shot ? json{{"x", shot->x}, {"y", shot->y}, {"width", shot->width}, {"height", shot->height},
                                     {"xScale", shot->xScale}, {"pixels", shot->fill.pixels ? shot->fill.pixels->width : 0},
                                     {"opaque", opaquePixels(shot->fill.pixels.get())}}
                         : json(nullptr)},
            {"bugs", bugs}};
}
}  // namespace

// Where the dragon's body is on screen, so that a scripted run can put a finger on it.
nlohmann::json dragonDump(Dragon* d) {
    using nlohmann::json;
    auto g = d ? d->skeletongroup.lock() : nullptr;
    if (!g) return nullptr;
    json body = nullptr;
    // The body is looked up by position: the first child of the skeleton's third child. A change
    // in the skeleton's child order would move this point; if that child is missing or no group,
    // body stays null.
    if (g->numChildren() > 2)
        if (auto* slot = dynamic_cast<eng::Group*>(g->child(2)); slot && slot->numChildren() > 0) {
            const eng::Vec2 p = slot->child(0)->localToContent(0, 0);
            body = {p.x, p.y};
        }
    return {{"flying", d->isActive_1}, {"x", g->x}, {"y", g->y}, {"body", body}};
}

nlohmann::json levelDump(const Level& l, bool SpecialActionActive) {
    using nlohmann::json;
    // Keeps two cases apart: null for an object that no longer exists, 0 for one that is there but
    // fully transparent.
    auto alpha = [](const auto& ref) -> json {
        auto p = ref.lock();
        return p ? json(p->alpha) : json(nullptr);
    };
    json stars = json::array();
    for (auto& m : l.meters.toolstars) stars.push_back(m.activestars);
    json splats = json::array();
    for (auto& s : l.rig.dirtsplats) splats.push_back(alpha(s));
    auto mo = l.al_gfx.moveoutbutton.lock();
    auto car = l.al_groups.objgroup.lock();
    auto bs = l.al_gfx.bonusstar.lock();
    // Where the star is on screen, so that a scripted run can catch it.
    auto bonusstar = [&l](const eng::Image* s) -> json {
        // Without a star both flags are false and x and y are left out altogether.
        json j = {{"active", s && l.meters.bonusstarTouchable}, {"visible", s && s->isVisible}};
        if (s) {
            eng::Vec2 p = s->localToContent(0, 0);
            j["x"] = p.x;
            j["y"] = p.y;
        }
        return j;
    };
    // The toolx and tooly entries index toolgroups with currenttool - 1, so currenttool must lie
    // between 1 and 10 whenever a dump is taken.
    return {
        {"total", l.meters.starcountnumbertopright},
        {"activestars", stars},
        {"currenttool", l.selection.currenttool},
        {"toolinuse", l.selection.toolinuse},
        {"movingallowed", l.selection.movingallowed},
        {"SpecialActionActive", SpecialActionActive},
        {"aquariumactive", l.aquariumactive()},
        {"moveoutbutton", mo ? json{{"alpha", mo->alpha}, {"visible", mo->isVisible}} : json(nullptr)},
        {"carx", car ? json(car->x) : json(nullptr)},
        {"cary", car ? json(car->y) : json(nullptr)},
        {"effectoffset", l.bar.globaleffectgroup_offsetvalue},
        {"catcher", l.touchfaenger.lock() ? json(l.touchfaenger.lock()->isVisible) : json(nullptr)},
        {"layers",
         {{"dirt1", alpha(l.rig.dirtlayers[0])},
          {"dirt2", alpha(l.rig.dirtlayers[1])},
          {"algae", alpha(l.rig.dirtlayers[2])},
          {"oil", alpha(l.rig.dirtlayers[3])},
          {"soot", alpha(l.al_gfx.Dragon_dirt1)},
          {"rinse", alpha(l.rig.waterlayers[0])},
          {"drops", alpha(l.rig.waterlayers[1])},
          {"water1", alpha(l.al_gfx.water1)},
          {"water2", alpha(l.al_gfx.water2)},
          {"tire1dirt", alpha(l.al_gfx.tire_1_dirt)},
          {"tire2dirt", alpha(l.al_gfx.tire_2_dirt)},
          {"splats", splats}}},
        {"foamitems", l.tools.foam.foamitems.size()},
        {"bonusstar", bonusstar(bs.get())},
        // Beyond the contract: the bar and the strip, for the scripted runs.
        {"stripx", l.groups.action_btn.lock() ? json(l.groups.action_btn.lock()->x) : json(nullptr)},
        {"stripmin", l.bar.stripMinX()},
        {"baronscreen", l.groups.gui_tab.lock() ? json(l.bar.isOnScreen)
                                                : json(nullptr)},
        {"bary", l.groups.gui_bottom.lock() ? json(l.groups.gui_bottom.lock()->y) : json(nullptr)},
        {"toolx", l.toolgroups[size_t(l.selection.currenttool - 1)].lock()
                      ? json(l.toolgroups[size_t(l.selection.currenttool - 1)].lock()->x) : json(nullptr)},
        {"tooly", l.toolgroups[size_t(l.selection.currenttool - 1)].lock()
                      ? json(l.toolgroups[size_t(l.selection.currenttool - 1)].lock()->y) : json(nullptr)},
        {"carbody", l.rig.mainobject.lock() ? json(l.rig.mainobject.lock()->file()) : json(nullptr)},
        {"ufo", static_cast<bool>(l.al_groups.ufo.lock())},
        {"magnifier", magnifierDump(l, l.magnifier.get())},
        {"dragon", dragonDump(l.dragon.get())},
    };
}

// Registers a factory, not a scene, so each creation gives a fresh Level1Scene. The game is held
// by reference.
void registerLevelScene(Game& game) {
    game.engine.scenes->registerScene("levels.level1", [&game] { return std::make_unique<Level1Scene>(game); });
}

}  // namespace cw
