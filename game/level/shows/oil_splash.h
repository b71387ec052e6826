#pragma once
#include <array>
#include <vector>

#include "engine/core/random.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/physics/particle_system.h"

namespace cw {

// The oil drops' look and what they land on. A drop is a group that follows its body, holding a bead
// stretched along its fall, so a falling stream of beads reads as one glossy pour.
std::shared_ptr<eng::DisplayObject> makeOilDrop(eng::Group& parent, const eng::ParticleSpawn& p);
void stretchOilDrop(eng::DisplayObject& drop, eng::Vec2 velocity);

// While a shower runs, the car's body image is a body of the physics world, so the drops splash off
// the car: each drop that meets it throws up two specks, bounces for a moment and is left on the car as
// a smear that fades into the oil film. Only the bounce is simulated: drops resting in contact with the
// car would cost the world the most. The body exists only during the shower.
class OilOnCar {
public:
    // Steps (1/60 s) a drop that met the car still bounces, then fades as a smear.
    static constexpr int kBounceSteps = 8, kFadeSteps = 18;
    static constexpr int kSpecks = 24;

    // The drops are the children of `drops`; the specks go into `specks`. The world must outlive this.
    OilOnCar(eng::PhysicsWorld& world, eng::ImageSource* images, eng::Group& drops, eng::Group& specks);
    ~OilOnCar();
    OilOnCar(const OilOnCar&) = delete;
    OilOnCar& operator=(const OilOnCar&) = delete;

    // The car's silhouette becomes a body (traced from its image the first time).
    void raise(eng::Image& car);
    // The body goes; drops still soaking run out.
    void lower();
    eng::BodyId body() const { return body_; }
    // Drops that met the car so far (every shower of this level).
    int landed() const { return landed_; }

private:
    void met(const eng::PhysicsWorld::Contact& c);
    void afterStep();

    eng::PhysicsWorld& world_;
    eng::ImageSource* images_;
    eng::Ref<eng::Group> drops_, specksGroup_;
    std::vector<eng::Vec2> outline_;
    bool traced_ = false;
    eng::BodyId body_;
    uint64_t stepListener_ = 0;
    int landed_ = 0;
    eng::Random random_{15};

    struct Soak {
        eng::Ref<eng::DisplayObject> drop;
        eng::BodyId id;
        int age = 0;  // steps since it met the car
    };
    std::vector<Soak> soaking_;
    struct Speck {
        eng::Ref<eng::Image> image;
        float vx = 0, vy = 0;
        int stepsLeft = 0;
    };
    std::array<Speck, kSpecks> specks_;
    size_t nextSpeck_ = 0;
};

}  // namespace cw
