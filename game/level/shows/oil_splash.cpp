#include "game/level/shows/oil_splash.h"

#include <algorithm>
#include <cmath>

#include "engine/display/group.h"
#include "engine/media/image_file.h"
#include "engine/physics/outline.h"

namespace cw {

namespace {
constexpr float kDropSize = 12;
constexpr float kDegPerRad = 57.2957795f;
// Gravity of the world in units per step per step (6 m/s2 at 60 units a metre, 60 steps a second).
constexpr float kSpeckGravity = 6.0f * 60 / (60 * 60);
}  // namespace

std::shared_ptr<eng::DisplayObject> makeOilDrop(eng::Group& parent, const eng::ParticleSpawn& p) {
    auto drop = parent.make<eng::Group>();
    drop->x = p.x;
    drop->y = p.y;
    // drawn well over the body's size, so the beads of a group run together
    auto bead = drop->make<eng::Image>("particle2.png", kDropSize, kDropSize);
    // The bead image is dark oil with a glint; a light tint keeps the glint and the drop's own tinge.
    bead->setFillColor(0.75f + p.color.r, 0.72f + p.color.g, 0.75f + p.color.b, 1);
    bead->alpha = p.color.a;
    return drop;
}

void stretchOilDrop(eng::DisplayObject& drop, eng::Vec2 v) {
    // Every drop is made by makeOilDrop: a group holding its bead.
    eng::DisplayObject* bead = static_cast<eng::Group&>(drop).child(0);
    if (!bead) return;
    const float speed = std::hypot(v.x, v.y);
    // Faster drops are drawn longer and thinner, so the gaps of a falling stream close up.
    const float stretch = std::min(speed * 0.07f, 26.0f);
    bead->xScale = (kDropSize + stretch) / kDropSize;
    bead->yScale = (kDropSize - std::min(stretch * 0.12f, 3.0f)) / kDropSize;
    bead->rotation = speed > 1 ? std::atan2(v.y, v.x) * kDegPerRad - drop.rotation : 0;
}

OilOnCar::OilOnCar(eng::PhysicsWorld& world, eng::ImageSource* images, eng::Group& drops, eng::Group& specks)
    : world_(world), images_(images), drops_(std::static_pointer_cast<eng::Group>(drops.shared_from_this())),
      specksGroup_(std::static_pointer_cast<eng::Group>(specks.shared_from_this())) {
    stepListener_ = world_.addStepListener([this] { afterStep(); });
}

OilOnCar::~OilOnCar() {
    world_.removeStepListener(stepListener_);
    world_.removeBody(body_);
}

void OilOnCar::raise(eng::Image& car) {
    if (world_.hasBody(body_)) return;
    if (!traced_) {
        traced_ = true;
        eng::OutlineOptions opt;
        opt.coarseness = 4;  // a few dozen edges: drops meet it cheaply
        opt.tolerance = 1;
        // The base file is fine enough for that and a quarter of the "@2x" file's decoding, which would
        // stall the frame the show starts on (the drawn image keeps no pixels on the CPU).
        const eng::AssetFiles* files = images_ ? images_->assetFiles() : nullptr;
        const auto path = files ? files->assetFile(car.file()) : std::nullopt;
        const eng::PixelsPtr px = path ? eng::decodeImageFile(*path) : nullptr;
        if (px && px->width > 0 && px->height > 0) {
            const float x0 = -car.anchorX * car.width, y0 = -car.anchorY * car.height;
            const float sx = car.width / float(px->width), sy = car.height / float(px->height);
            for (eng::Vec2 p : eng::traceOutline(*px, opt)) outline_.push_back({x0 + p.x * sx, y0 + p.y * sy});
        } else {
            outline_ = eng::traceImageOutline(images_, car, opt);
        }
    }
    // The outline is in the image's own units; the body takes the image's place and turn, so its scale
    // is put into the points.
    const eng::Mat2D m = car.contentMatrix();
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    std::vector<eng::Vec2> pts = outline_;
    for (eng::Vec2& p : pts) p = {p.x * sx, p.y * sy};
    body_ = world_.addOutline(car, pts, {.friction = 0.3f, .bounce = 0.4f});
    if (body_) world_.setContactListener(body_, [this](const eng::PhysicsWorld::Contact& c) { met(c); });
}

void OilOnCar::lower() {
    world_.removeBody(body_);
    body_ = {};
}

void OilOnCar::met(const eng::PhysicsWorld::Contact& c) {
    auto drop = world_.object(c.other);
    auto drops = drops_.lock();
    if (!drop || !drops || drop->parent() != drops.get()) return;
    if (std::any_of(soaking_.begin(), soaking_.end(), [&](const Soak& s) { return s.id == c.other; })) return;
    ++landed_;
    soaking_.push_back({drop, c.other});
    auto group = specksGroup_.lock();
    if (!group) return;
    // Two specks thrown up and out, one to each side; the pool is reused in turn.
    for (int side = -1; side <= 1; side += 2) {
        Speck& s = specks_[nextSpeck_];
        nextSpeck_ = (nextSpeck_ + 1) % specks_.size();
        auto img = s.image.lock();
        if (!img) {
            img = group->make<eng::Image>("particle2.png", 6.0f, 6.0f);
            img->setFillColor(0.8f, 0.75f, 0.8f, 1);
            s.image = img;
        }
        img->x = c.point.x;
        img->y = c.point.y - 2;
        img->alpha = 0.9f;
        img->isVisible = true;
        s.vx = float(side * random_.between(25, 70)) / 60;
        s.vy = -float(random_.between(50, 110)) / 60;
        s.stepsLeft = random_.between(18, 28);
    }
}

void OilOnCar::afterStep() {
    for (Speck& s : specks_) {
        if (s.stepsLeft <= 0) continue;
        auto img = s.image.lock();
        if (!img) {
            s.stepsLeft = 0;
            continue;
        }
        img->x += s.vx;
        img->y += s.vy;
        s.vy += kSpeckGravity;
        if (--s.stepsLeft < 8) img->alpha = 0.9f * float(s.stepsLeft) / 8;
        if (s.stepsLeft == 0) img->isVisible = false;
    }
    std::erase_if(soaking_, [&](Soak& s) {
        auto drop = s.drop.lock();
        if (!drop) return true;
        ++s.age;
        if (s.age == kBounceSteps) world_.removeBody(s.id);  // from here on a smear on the car
        if (s.age <= kBounceSteps) return false;
        const int fade = s.age - kBounceSteps;
        drop->alpha = 1.0f - float(fade) / float(kFadeSteps);
        if (fade < kFadeSteps) return false;
        drop->removeSelf();
        return true;
    });
}

}  // namespace cw
