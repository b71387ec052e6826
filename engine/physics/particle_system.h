#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"

namespace eng {

// A liquid made of small dynamic circles. Lengths in content units.
struct ParticleSystemDef {
    float radius = 3;
    float density = 1;
    float friction = 0.1f;
    float bounce = 0.1f;
    // Whether the particles collide with one another (a liquid) or only with other bodies.
    bool touchEachOther = true;
};

// One group of particles filling a box, all starting with the same velocity.
struct ParticleGroupDef {
    float x = 0, y = 0;                  // centre of the box, content position
    float halfWidth = 0, halfHeight = 0;
    // How many particles; 0 fills the box at one particle per diameter (at least one).
    int count = 0;
    float vx = 0, vy = 0;                // units per second
    Color color;                         // handed to the factory
};

// What the factory is told about one particle it is to draw.
struct ParticleSpawn {
    float x = 0, y = 0;  // content position
    float radius = 0;    // the body's radius
    Color color;
    int index = 0;       // within its group
};

// Makes a particle's display object and puts it into the tree (the caller's group and look). A particle
// lives as long as its display object: removing the object frees the body at the next step.
using ParticleFactory = std::function<std::shared_ptr<DisplayObject>(const ParticleSpawn&)>;

// Emits groups of particles into a world. The world must outlive it.
class ParticleSystem {
public:
    ParticleSystem(PhysicsWorld& world, ParticleSystemDef def, ParticleFactory factory);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Emits one group; returns the bodies made (none where the factory gave no object).
    std::vector<BodyId> createGroup(const ParticleGroupDef& group);

    const ParticleSystemDef& def() const { return def_; }
    // Particles whose bodies are still in the world.
    size_t liveCount() const;

    // Where the particles count (content units, asked at every step so it can follow the screen): one
    // that has wholly left it below or to a side is taken out, body and object, since nothing brings
    // it back. The top stays open: particles are poured in from above.
    void setArea(std::function<Bounds()> area);
    // Takes every particle out, bodies and objects.
    void clear();
    // Called after every step for each particle left, with its velocity (units per second): for a look
    // that follows the motion, such as a drop drawn stretched along its fall.
    void setLook(std::function<void(DisplayObject&, Vec2 velocity)> look);

private:
    PhysicsWorld& world_;
    ParticleSystemDef def_;
    ParticleFactory factory_;
    void afterStep();
    void listen();

    int16_t group_ = 0;
    struct Particle {
        BodyId id;
        Ref<DisplayObject> obj;
    };
    mutable std::vector<Particle> particles_;
    std::function<Bounds()> area_;
    std::function<void(DisplayObject&, Vec2)> look_;
    uint64_t stepListener_ = 0;
};

}  // namespace eng
