/*
 * Spawns groups of dynamic circle bodies, each driving a display object, and looks after them once
 * they are in the world. createGroup records each body id with its object, and a step listener
 * later discards particles that leave the area and passes velocities to the look. Bodies may also
 * be removed elsewhere, so the recorded list is checked against the world. The world must outlive
 * the system, whose destructor calls it.
 */
#include "engine/physics/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/display/group.h"

namespace eng {

ParticleSystem::ParticleSystem(PhysicsWorld& world, ParticleSystemDef def, ParticleFactory factory)
    : world_(world), def_(def), factory_(std::move(factory)) {
    if (!def_.touchEachOther) group_ = world_.newGroup();
}

// The listener captures this, so it must not outlast the system. Existing bodies and objects stay;
// clear() removes those.
ParticleSystem::~ParticleSystem() {
    if (stepListener_) world_.removeStepListener(stepListener_);
}

void ParticleSystem::setArea(std::function<Bounds()> area) {
    area_ = std::move(area);
    listen();
}

void ParticleSystem::setLook(std::function<void(DisplayObject&, Vec2)> look) {
    look_ = std::move(look);
    listen();
}

// Registers at most once, and only when there is work to do after a step.
void ParticleSystem::listen() {
    if ((area_ || look_) && !stepListener_) stepListener_ = world_.addStepListener([this] { afterStep(); });
}

void ParticleSystem::afterStep() {
    if (particles_.empty()) return;
    if (area_) {
        const Bounds a = area_();
        const float r = def_.radius;
        std::erase_if(particles_, [&](const Particle& p) {
            if (!world_.hasBody(p.id)) return true;
            const Vec2 c = world_.position(p.id);
            // There is no yMin test, so a particle above the area is kept. With radius 5 and yMax
            // 480, a centre at 485 stays and one at 486 goes.
            if (c.y - r <= a.yMax && c.x + r >= a.xMin && c.x - r <= a.xMax) return false;
            world_.removeBody(p.id);
            if (auto o = p.obj.lock()) o->removeSelf();
            return true;
        });
    }
    if (look_) {
        // The look may remove a particle's object; its body then goes at the next step.
        for (size_t k = 0; k < particles_.size(); ++k) {
            // A copy and an index, because the look may add particles and so reallocate the list.
            const Particle p = particles_[k];
            if (auto o = p.obj.lock(); o && world_.hasBody(p.id)) look_(*o, world_.velocity(p.id));
        }
    }
}

void ParticleSystem::clear() {
    for (const Particle& p : particles_) {
        world_.removeBody(p.id);
        if (auto o = p.obj.lock()) o->removeSelf();
    }
    particles_.clear();
}

std::vector<BodyId> ParticleSystem::createGroup(const ParticleGroupDef& g) {
    const float w = 2 * std::max(0.0f, g.halfWidth), h = 2 * std::max(0.0f, g.halfHeight);
    const float d = std::max(2 * def_.radius, 1e-3f);
    int nx, ny, count;
    if (g.count > 0) {
        // A grid near the box's own proportions, filled row by row.
        count = g.count;
        // A box without height gets an aspect equal to the count, making a single row; one without
        // width gets 0, making a single column.
        const float aspect = h > 0 ? w / h : (w > 0 ? static_cast<float>(count) : 1.0f);
        // Ten particles in a 40 by 10 box: the root of 40 rounds up to 7 columns, giving 2 rows
        // with 3 in the last.
        nx = std::clamp(static_cast<int>(std::ceil(std::sqrt(count * aspect))), 1, count);
        ny = (count + nx - 1) / nx;
    } else {
        nx = std::max(1, static_cast<int>(w / d));
        ny = std::max(1, static_cast<int>(h / d));
        count = nx * ny;
    }
    const float cellW = w / nx, cellH = h / ny;

    BodyDef body{.type = BodyType::Dynamic,
                 .density = def_.density,
                 .friction = def_.friction,
                 .bounce = def_.bounce,
                 .vx = g.vx,
                 .vy = g.vy,
                 .group = group_};
    std::vector<BodyId> made;
    for (int k = 0; k < count; ++k) {
        ParticleSpawn s;
        s.x = g.x - w / 2 + (k % nx + 0.5f) * cellW;
        s.y = g.y - h / 2 + (k / nx + 0.5f) * cellH;
        s.radius = def_.radius;
        s.color = g.color;
        s.index = k;
        auto obj = factory_ ? factory_(s) : nullptr;
        if (!obj) continue;
        // The body starts where the particle was spawned, whatever the factory did with the position.
        Vec2 local{s.x, s.y};
        // Spawn positions are in content coordinates, while an object's x and y are relative to
        // its parent.
        if (Group* parent = obj->parent()) local = parent->contentToLocal(s.x, s.y);
        obj->x = local.x;
        obj->y = local.y;
        if (BodyId id = world_.addCircle(*obj, def_.radius, body)) {
            made.push_back(id);
            particles_.push_back({id, obj});
        }
    }
    return made;
}

// Also prunes the list, as afterStep does so only when an area is set.
size_t ParticleSystem::liveCount() const {
    std::erase_if(particles_, [&](const Particle& p) { return !world_.hasBody(p.id); });
    return particles_.size();
}

}  // namespace eng
