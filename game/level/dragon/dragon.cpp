/*
 * Builds an animated dragon, parks it beyond the left edge of the screen and flies it across when
 * asked. load reads the skeleton file and hands the text to createSkeletonStuff, which makes the
 * group and hooks up touch and frame callbacks. moveDragon then starts a flight by raising
 * activateListener; while that is set, step advances the animation on each frame. A touch starts
 * the fire, dries the water layers and brings in the soot. Flights, fades and callbacks go through
 * scope_, so they end with the dragon.
 */
#include "game/level/dragon/dragon.h"

#include <stdexcept>

#include "engine/app/engine.h"
#include "engine/core/easing.h"
#include "engine/core/log.h"
#include "engine/core/small_file.h"
#include "game/level/level_stage.h"

namespace cw {
namespace {

// Returns the whole file or throws with the path and the reason; load catches that and writes it
// to the log. The limit passed on is 16 * 1048576 = 16777216 bytes.
std::string readFile(const std::string& path) {
    // The export is 60 kB; anything past a few megabytes is not one.
    eng::SmallFile f = eng::readSmallFile(path, 16u << 20);
    if (!f.ok()) throw std::runtime_error("cannot read " + path + " (" + f.why + ")");
    return std::move(f.content);
}

}  // namespace

// The dragon keeps a reference to the stage, so the stage must outlive it.
Dragon::Dragon(LevelStage& stage) : stage(stage), scope_(stage.h.engine, stage.h.timerStash, stage.h.transitionStash) {}

// The left edge is at soX and the right edge at W - soX, and each place lies 128 outside. With W =
// 480 and soX = -44 a flight goes from -172 to 652. All three are worked out at each call, so they
// follow a change of screen.
float Dragon::parkedX() const { return stage.h.soX - 128; }
float Dragon::parkedY() const { return 0.36f * stage.h.H - stage.h.soY; }
float Dragon::flightEndX() const { return stage.h.W - stage.h.soX + 128; }

void Dragon::createSkeletonStuff(eng::Group& group, const std::string& skeletonJson,
                                 std::shared_ptr<eng::Emitter> fire, eng::Ref<eng::Image> soot,
                                 std::vector<eng::Ref<eng::DisplayObject>> waterLayers, eng::Ref<eng::Rect> water1,
                                 eng::Ref<eng::Rect> water2, int fireChannel, eng::SoundId fireSound) {
    soot_ = std::move(soot);
    waterLayers_ = std::move(waterLayers);
    water1_ = std::move(water1);
    water2_ = std::move(water2);
    fireChannel_ = fireChannel;
    fireSound_ = fireSound;

    // The skeleton and the animation state share this data, because the state's animations refer
    // to the bones the skeleton is built from.
    auto data = std::make_shared<eng::skel::SkeletonData>(eng::skel::parseSkeleton(skeletonJson, kScale, kSkeletonFile));
    skeleton = std::make_unique<eng::skel::Skeleton>(data, [](const std::string& name) {
        return std::make_shared<eng::Image>(std::string(kImageFolder) + name + ".png", 1, 1);
    });
    auto g = skeleton->group();
    g->name = "skeletongroup";
    g->x = parkedX();
    g->y = parkedY();
    skeleton->flipX = skeleton->flipY = false;
    skeleton->setToSetupPose();
    group.insert(g);
    skeletongroup = g;
    // Parked, it waits beyond the left edge of whatever screen there is; in flight it goes on.
    stage.pins.pin(g, [this, px = g->x, py = g->y](eng::Group& o) mutable {
        // px and py hold the parked place last set here. A group standing anywhere else is in
        // flight, and its position belongs to the tween.
        if (o.x != px || o.y != py) return;
        px = o.x = parkedX();
        py = o.y = parkedY();
    });

    state = std::make_unique<eng::skel::AnimationState>(data);
    state->setAnimation(0, "flying", true, 0);
    head = skeleton->findBone("head");
    // step uses head without a check, so a skeleton lacking this bone is refused here. By now the
    // group is already in its parent; load clears it away.
    if (!head) throw std::runtime_error("the dragon has no bone \"head\"");

    g->onTouch = scope_.guard(true, [this](eng::TouchEvent& e) {
        touch(e);
        return true;
    });
    frameId_ = scope_.onFrame([this](double now) { step(now); }, this);

    // load passes null here, and moveDragon then makes the emitter.
    if (fire) {
        addImageToskeletongroup(fire);
        fire->x = kFireX;
        fire->toFront();
        firebreath = fire;
    }
}

// If the skeleton's group is gone, the object comes back unattached.
std::shared_ptr<eng::DisplayObject> Dragon::addImageToskeletongroup(std::shared_ptr<eng::DisplayObject> o) {
    if (auto g = skeletongroup.lock()) {
        g->insert(o);
        o->toFront();
    }
    return o;
}

// Also called on a dragon that was only half built, so each part is checked before it is undone.
// Clearing frameId_ and the group handle makes a second call harmless.
void Dragon::removeSkeletonStuff() {
    if (frameId_) scope_.frames().remove(frameId_);
    frameId_ = 0;
    if (auto g = skeletongroup.lock()) {
        g->onTouch = nullptr;
        g->removeSelf();
    }
    skeletongroup.reset();
    setFlying(false);
}

void Dragon::setFlying(bool on) {
    activateListener = on;
    // The global is optional, so the pointer may be null.
    if (stage.h.activateListener) *stage.h.activateListener = on;  // the game's global, for the dump and the shows
}

void Dragon::moveDragon() {
    // One flight at a time: the flag falls only when the tween completes, and calls until then do
    // nothing.
    if (isActive_1) return;
    auto g = skeletongroup.lock();
    if (!g) return;
    isActive_1 = true;
    setFlying(true);
    if (!firebreath) {
        auto fire = stage.emitter(*g, "firebreath.json");
        fire->absolutePosition = true;
        addImageToskeletongroup(fire);
        fire->x = kFireX;
        fire->toFront();
        firebreath = fire;
    }
    // From beyond the left edge to beyond the right edge of the screen of the moment, even if it changes
    // shape on the way.
    flight_ = 0;
    // The tween moves a share from 0 to 1 instead of x itself, and both ends are worked out anew
    // at each step. With ends at -172 and 652, a share of 0.5 gives -172 + 0.5 * 824 = 240.
    auto across = eng::TweenProp::call([this] { return flight_; },
                                       [this](float p) {
                                           flight_ = p;
                                           if (auto grp = skeletongroup.lock()) {
                                               grp->x = p >= 1 ? flightEndX() : parkedX() + p * (flightEndX() - parkedX());
                                               grp->y = parkedY();
                                           }
                                       },
                                       1);
    // The property's getter and setter use the dragon: the scope stops the flight if the dragon goes first.
    scope_.tween(eng::Liveness(g), {across}, {.timeMs = kFlightMs, .easing = eng::easing::linear, .onComplete = [this] {
                     // Puts the dragon back at its parked place and ends fire and fire sound, as a
                     // finger may still be down when the flight ends.
                     setFlying(false);
                     if (auto grp = skeletongroup.lock()) {
                         grp->x = parkedX();
                         grp->y = parkedY();
                     }
                     if (auto f = firebreath.lock()) f->stop();
                     stage.h.audio.stop(fireChannel_);
                     stage.h.SpecialActionActive = false;
                     isActive_1 = false;
                 }});
    if (auto it = stage.al_sounds.find("action11"); it != stage.al_sounds.end()) {
        eng::PlayOptions o;
        o.channel = kFlightChannel;
        // The sound loops without end and is cut by its duration, 10 ms before the 8000 ms flight
        // is over; the completion handler therefore has no stop for this channel.
        o.loops = -1;
        o.durationMs = kFlightSoundMs;
        stage.h.audio.play(it->second, o);
    }
}

void Dragon::step(double nowMs) {
    // Between flights this returns at once, so a parked dragon costs next to nothing per frame.
    if (!activateListener || !skeleton) return;
    const double now = nowMs / 1000.0;
    const double elapsed = now - lastFrameSec;
    lastFrameSec = now;
    if (auto f = firebreath.lock()) {
        f->toFront();
        // A head at worldY 20 puts the fire at y = -20.
        f->y = -head->worldY;  // the export's y points up
    }
    // The order is fixed: update moves the animation's clock, apply writes the pose into the
    // bones, and updateWorldTransform turns that into places such as head->worldY.
    state->update(static_cast<float>(elapsed));
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
}

bool Dragon::touch(const eng::TouchEvent& e) {
    // A cancelled touch counts as lifted, otherwise fire and sound would go on with no finger
    // down. Any other phase, movement included, goes on to the part below.
    if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
        if (auto f = firebreath.lock()) f->stop();
        stage.h.audio.stop(fireChannel_);
        return true;
    }
    if (auto f = firebreath.lock()) f->start();
    eng::PlayOptions o;
    o.channel = fireChannel_;
    o.loops = -1;
    stage.h.audio.play(fireSound_, o);
    auto fadeOut = [&](eng::DisplayObject* layer, double ms) {
        // A layer that is gone or already invisible is skipped, so no needless tween is started.
        if (layer && layer->alpha != 0)
            scope_.tween(*layer, {{"alpha", 0}}, {.timeMs = ms, .easing = eng::easing::outQuad});
    };
    for (auto& r : waterLayers_) fadeOut(r.lock().get(), kWaterLayerFadeMs);
    fadeOut(water1_.lock().get(), kWaterFillFadeMs);
    fadeOut(water2_.lock().get(), kWaterFillFadeMs);
    // The soot fades in only from exactly 0, so further touch events during the fade do not start
    // it again.
    if (auto s = soot_.lock(); s && s->alpha == 0)
        scope_.tween(*s, {{"alpha", 1}}, {.timeMs = kSootFadeMs, .easing = eng::easing::inOutQuad});
    return true;
}

// Any failure ends in a log line and a null result, never an exception, so the caller must be
// ready for a level without a dragon.
std::shared_ptr<Dragon> Dragon::load(LevelStage& stage, eng::Group& layer, eng::Ref<eng::Image> soot,
                                     std::vector<eng::Ref<eng::DisplayObject>> water, eng::Ref<eng::Rect> water1,
                                     eng::Ref<eng::Rect> water2) {
    std::string json;
    try {
        const eng::AssetFiles* assets = stage.h.engine.stage.assetFiles();
        auto path = assets ? assets->assetFile(Dragon::kSkeletonFile) : std::nullopt;
        if (!path) throw std::runtime_error("no asset folder holds it");
        json = readFile(*path);
    } catch (const std::exception& e) {
        eng::log::line(std::string("dragon: ") + Dragon::kSkeletonFile + ": " + e.what());
        return nullptr;
    }

    // The fire emitter comes with the first flight: made here it would draw from the game's random
    // numbers at set-up and move every later draw of the wash (bug places, splat layouts).
    std::shared_ptr<eng::Emitter> fire;
    eng::SoundId fireSound;
    // Without the sound, fireSound keeps its default value and the dragon is still built.
    if (auto it = stage.al_sounds.find("firebreath"); it != stage.al_sounds.end()) fireSound = it->second;
    auto dragon = std::make_shared<Dragon>(stage);
    try {
        dragon->createSkeletonStuff(layer, json, fire, std::move(soot), std::move(water), std::move(water1),
                                    std::move(water2), 30, fireSound);
    } catch (const std::exception& e) {
        eng::log::line(std::string("dragon: ") + e.what());
        // The group may already be in the layer when the build throws, so it is taken out before
        // the dragon is dropped.
        dragon->removeSkeletonStuff();
        return nullptr;
    }
    return dragon;
}

}  // namespace cw
