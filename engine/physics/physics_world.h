#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/display_object.h"

class b2World;
class b2Body;
class b2Contact;

namespace eng {

// A body of the world, by id. Ids are never reused, so a stale id simply finds nothing.
struct BodyId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const BodyId&) const = default;
};

enum class BodyType {
    // Does not fall; follows its display object wherever the game moves or turns it (and pushes what it
    // meets on the way).
    Static,
    // Falls and collides; its display object follows the body after every step.
    Dynamic,
};

// How a body is made. Lengths are content units, speeds content units per second.
struct BodyDef {
    BodyType type = BodyType::Static;
    float density = 1;       // kg per square metre (dynamic bodies)
    float friction = 0.2f;
    float bounce = 0;        // restitution, 0..1
    float vx = 0, vy = 0;    // initial velocity (dynamic bodies)
    bool fixedRotation = false;
    // Bodies that share a negative group never touch each other (Box2D's group index).
    int16_t group = 0;
};

// The 2D physics world: Box2D in metres inside, content units (y down, degrees clockwise) outside.
// Every body belongs to a display object, which it holds weakly: once the object is removed from the
// tree, its body goes at the next step. Steps are fixed (1/60 s) and run only while the world is started.
// Knows nothing of drawing: a body's look is its display object's.
class PhysicsWorld {
public:
    static constexpr double kStepMs = 1000.0 / 60.0;
    // A stalled frame catches up at most this many steps.
    static constexpr int kMaxStepsPerUpdate = 8;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Starts (or restarts) stepping with this scale and gravity (metres per second squared, y down).
    // The scale should be set before bodies are added: bodies keep their place in metres.
    void start(float unitsPerMetre, float gravityX, float gravityY);
    // Stops stepping; bodies stay as they are until the next start.
    void stop();
    bool isRunning() const { return running_; }

    float unitsPerMetre() const { return unitsPerMetre_; }
    // Gravity in metres per second squared.
    Vec2 gravity() const { return gravity_; }
    float toMetres(float units) const { return units / unitsPerMetre_; }
    float toUnits(float metres) const { return metres * unitsPerMetre_; }

    // Called by the frame loop after the stage has advanced: runs as many fixed steps as the time allows.
    void update(double dtMs);
    // Fixed steps run so far.
    uint64_t steps() const { return steps_; }

    // Bodies at the display object's content position and rotation. Box: width by height centred on the
    // object's origin; circle: centred on it.
    BodyId addBox(DisplayObject& obj, float width, float height, const BodyDef& def = {});
    BodyId addCircle(DisplayObject& obj, float radius, const BodyDef& def = {});
    // A closed chain through the points, offsets from the object's origin in content units (as
    // `traceImageOutline` gives them), in either winding. It is hollow and pushes outwards only: what
    // starts inside (a droplet poured from within a can) falls out through it. Points closer than Box2D
    // allows are merged; fewer than three distinct points make no body (a null id).
    BodyId addOutline(DisplayObject& obj, const std::vector<Vec2>& points, const BodyDef& def = {});

    void removeBody(BodyId id);
    bool hasBody(BodyId id) const;
    size_t bodyCount() const { return bodies_.size(); }

    // Content position, rotation (degrees) and velocity (units per second) of a body; zero for none.
    Vec2 position(BodyId id) const;
    float rotation(BodyId id) const;
    Vec2 velocity(BodyId id) const;
    void setVelocity(BodyId id, float vx, float vy);

    // The display object a body belongs to; null for none (or once it has left the tree).
    std::shared_ptr<DisplayObject> object(BodyId id) const;

    // What a body met: the other body and where they first touched (content position).
    struct Contact {
        BodyId other;
        Vec2 point;
    };
    // Called after the step in which another body begins to touch this one (once per touch, not while
    // it rests there); may add and remove bodies. One listener per body; it goes with the body.
    void setContactListener(BodyId id, std::function<void(const Contact&)> fn);

    // A fresh negative group index, for a set of bodies that must not touch each other.
    int16_t newGroup() { return --lastGroup_; }

    // Called after every fixed step, once the objects have followed their bodies; may add and remove
    // bodies. Returns an id for removeStepListener.
    uint64_t addStepListener(std::function<void()> fn);
    void removeStepListener(uint64_t id);

private:
    struct Entry {
        b2Body* body = nullptr;
        Ref<DisplayObject> obj;
        BodyType type = BodyType::Static;
        // What the last step wrote into the object (dynamic), to notice when the game moved it.
        float x = 0, y = 0, rotation = 0;
        std::function<void(const Contact&)> onContact;
    };
    class ContactRecorder;
    struct Touch {
        uint64_t listener, other;
        Vec2 point;
    };

    BodyId add(DisplayObject& obj, const BodyDef& def, const std::function<void(b2Body*, float)>& shape);
    void step();
    void pushObjectsToBodies();
    void pullBodiesToObjects();
    void recordTouch(b2Contact* contact);
    void dispatchTouches();
    const Entry* find(BodyId id) const;

    std::unique_ptr<ContactRecorder> recorder_;
    std::unique_ptr<b2World> world_;
    std::vector<uint64_t> listening_;  // bodies with a contact listener (a few)
    std::vector<Touch> touches_;       // begun in the running step, told after it
    std::map<uint64_t, Entry> bodies_;  // ordered by id, so steps are repeatable
    std::map<uint64_t, std::function<void()>> stepListeners_;
    uint64_t nextListener_ = 1;
    uint64_t nextId_ = 1;
    int16_t lastGroup_ = 0;
    float unitsPerMetre_ = 30;
    Vec2 gravity_{0, 0};
    bool running_ = false;
    double pendingMs_ = 0;
    uint64_t steps_ = 0;
};

}  // namespace eng
