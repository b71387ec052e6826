/*
 * Steps a Box2D world at a fixed rate and keeps its bodies and their display objects together.
 * update turns frame time into whole steps. In each step static bodies get the velocity that
 * carries them to their objects, Box2D moves everything, and dynamic bodies write their pose back
 * into theirs. Touches are merely noted while Box2D is stepping, since its world is locked then,
 * and are told afterwards, before the step listeners run. Entries hold Box2D bodies by raw
 * pointer, so an entry, its body and its id in listening_ have to go together.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/display/group.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegPerRad = 180.0f / kPi;
// A static body that jumps further than this in one step is put there, not swept there (a parked object
// brought on screen must not fling what lies between).
constexpr float kTeleportMetres = 0.5f;
constexpr float kTeleportDeg = 30;

struct Pose {
    float x, y, deg;
};

// The angle is read off the matrix, so it lies within -180 to 180 whatever the object's own
// rotation says: an object with no turned parents and a rotation of 270 gives -90.
Pose contentPose(const DisplayObject& o) {
    Mat2D m = o.contentMatrix();
    return {m.tx, m.ty, std::atan2(m.b, m.a) * kDegPerRad};
}

// Brings an angle into -180 up to but not including 180, so that a turn goes the short way round.
// fmod keeps the sign of its input, hence the correction: -190 becomes -10, then 350, then 170.
float wrapDeg(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

}  // namespace

class PhysicsWorld::ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsWorld& w) : w_(w) {}
    // Box2D calls this from within Step, when bodies may not be made or destroyed, so the touch is
    // just written down for dispatchTouches.
    void BeginContact(b2Contact* contact) override { w_.recordTouch(contact); }

private:
    PhysicsWorld& w_;
};

// The world keeps a plain pointer to the recorder. recorder_ is declared before world_, so it is
// built first and destroyed last.
PhysicsWorld::PhysicsWorld()
    : recorder_(std::make_unique<ContactRecorder>(*this)), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetContactListener(recorder_.get());
}

// Defined here because the unique_ptr members need the complete ContactRecorder and b2World types
// to delete them.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::start(float unitsPerMetre, float gravityX, float gravityY) {
    // A scale of zero or less leaves the former one in place, since toMetres divides by it.
    if (unitsPerMetre > 0) unitsPerMetre_ = unitsPerMetre;
    gravity_ = {gravityX, gravityY};
    world_->SetGravity(b2Vec2(gravityX, gravityY));
    running_ = true;
}

void PhysicsWorld::stop() {
    running_ = false;
    // The unused part of a step is dropped, so a later start begins from a full step's wait.
    pendingMs_ = 0;
}

void PhysicsWorld::update(double dtMs) {
    if (!running_) return;
    // Time short of a whole step is carried over: 40 ms from nothing runs two steps and leaves
    // about 6.7 ms for the next frame.
    pendingMs_ += dtMs;
    int n = 0;
    // The tolerance keeps a frame of exactly 1000/60 ms at one step despite rounding.
    while (pendingMs_ + 1e-6 >= kStepMs) {
        step();
        pendingMs_ -= kStepMs;
        // After eight steps, about 133 ms of motion, the remaining time is thrown away. Carried
        // over, it would make the next frame slow as well.
        if (++n == kMaxStepsPerUpdate) {
            pendingMs_ = 0;
            break;
        }
    }
    // The tolerance can leave a tiny negative rest, and a listener that calls stop during a step
    // leaves a whole step's worth.
    if (pendingMs_ < 0) pendingMs_ = 0;
}

void PhysicsWorld::step() {
    pushObjectsToBodies();
    // The last two arguments are Box2D's velocity and position iterations: more of them make
    // stacks stiffer and steps dearer.
    world_->Step(static_cast<float>(kStepMs / 1000.0), 8, 3);
    pullBodiesToObjects();
    ++steps_;
    dispatchTouches();
    // A listener may remove itself or another: walk a copy of the ids.
    std::vector<uint64_t> ids;
    ids.reserve(stepListeners_.size());
    // Ids rise and the map is sorted by them, so listeners run in the order they were added. One
    // added during this walk waits for the next step.
    for (auto& [id, fn] : stepListeners_) ids.push_back(id);
    for (uint64_t id : ids)
        if (auto it = stepListeners_.find(id); it != stepListeners_.end()) it->second();
}

uint64_t PhysicsWorld::addStepListener(std::function<void()> fn) {
    const uint64_t id = nextListener_++;
    stepListeners_.emplace(id, std::move(fn));
    return id;
}

void PhysicsWorld::removeStepListener(uint64_t id) { stepListeners_.erase(id); }

void PhysicsWorld::recordTouch(b2Contact* contact) {
    if (listening_.empty()) return;
    // The user data holds the body's id, put there by add, which is how a Box2D body leads back to
    // its entry.
    const uint64_t a = contact->GetFixtureA()->GetBody()->GetUserData().pointer;
    const uint64_t b = contact->GetFixtureB()->GetBody()->GetUserData().pointer;
    const bool hearsA = std::find(listening_.begin(), listening_.end(), a) != listening_.end();
    const bool hearsB = std::find(listening_.begin(), listening_.end(), b) != listening_.end();
    if (!hearsA && !hearsB) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // A contact can come without manifold points, as Box2D's sensor contacts do. The position of
    // the second body is used then.
    const b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : contact->GetFixtureB()->GetBody()->GetPosition();
    const Vec2 point{toUnits(at.x), toUnits(at.y)};
    // If both bodies listen, the touch is noted twice, each time from the side of the one that
    // hears it.
    if (hearsA) touches_.push_back({a, b, point});
    if (hearsB) touches_.push_back({b, a, point});
}

void PhysicsWorld::dispatchTouches() {
    if (touches_.empty()) return;
    std::vector<Touch> told;
    // Swapping empties touches_ before any listener runs, so the list being walked cannot change
    // underneath the loop.
    told.swap(touches_);
    for (const Touch& t : told) {
        auto it = bodies_.find(t.listener);
        // The listener may have removed this body or the other one.
        if (it == bodies_.end() || !it->second.onContact || !bodies_.count(t.other)) continue;
        auto fn = it->second.onContact;  // a copy: the listener may replace itself
        fn({BodyId{t.other}, t.point});
    }
}

void PhysicsWorld::setContactListener(BodyId id, std::function<void(const Contact&)> fn) {
    auto it = bodies_.find(id.value);
    if (it == bodies_.end()) return;
    it->second.onContact = std::move(fn);
    // Erasing first keeps an id in the list at most once when a listener is replaced. An empty
    // function thereby just ends the listening.
    std::erase(listening_, id.value);
    if (it->second.onContact) listening_.push_back(id.value);
}

std::shared_ptr<DisplayObject> PhysicsWorld::object(BodyId id) const {
    const Entry* e = find(id);
    return e ? e->obj.lock() : nullptr;
}

void PhysicsWorld::pushObjectsToBodies() {
    const float invStep = static_cast<float>(1000.0 / kStepMs);
    for (auto it = bodies_.begin(); it != bodies_.end();) {
        Entry& e = it->second;
        auto obj = e.obj.lock();
        if (!obj) {
            // The object is gone, so the body follows. Doing this before the step keeps it from
            // colliding once more.
            world_->DestroyBody(e.body);
            std::erase(listening_, it->first);
            it = bodies_.erase(it);
            continue;
        }
        ++it;
        // An exact comparison works here because pullBodiesToObjects wrote the same floats into
        // both. A moved parent alone is not noticed: the body stays put, and the object's local
        // position is worked out anew after the step.
        if (e.type == BodyType::Dynamic) {
            // The game moved the object itself: the body goes with it and keeps its speed.
            if (obj->x != e.x || obj->y != e.y || obj->rotation != e.rotation) {
                Pose p = contentPose(*obj);
                e.body->SetTransform(b2Vec2(toMetres(p.x), toMetres(p.y)), p.deg / kDegPerRad);
                // SetTransform does not wake a sleeping body, which would otherwise hang at its
                // new place.
                e.body->SetAwake(true);
            }
            continue;
        }
        // Static bodies follow their objects with the speed that gets them there in one step, so what
        // they push is pushed and not tunnelled through.
        Pose p = contentPose(*obj);
        b2Vec2 target(toMetres(p.x), toMetres(p.y));
        b2Vec2 d = target - e.body->GetPosition();
        // Wrapping matters where the two angles lie on either side of the half turn: from 179 to
        // -179 is a turn of 2 degrees, not -358.
        float dDeg = wrapDeg(p.deg - e.body->GetAngle() * kDegPerRad);
        if (d.Length() > kTeleportMetres || std::fabs(dDeg) > kTeleportDeg) {
            e.body->SetTransform(target, p.deg / kDegPerRad);
            // Without this the body would keep the speed of its last sweep and leave the place it
            // was just put.
            e.body->SetLinearVelocity(b2Vec2(0, 0));
            e.body->SetAngularVelocity(0);
        } else {
            // At 30 units per metre, a move of 3 units is 0.1 m, so the speed is 6 m/s for this
            // step. An object that has not moved gives zero, which stops the body.
            e.body->SetLinearVelocity(invStep * d);
            e.body->SetAngularVelocity(dDeg / kDegPerRad * invStep);
        }
    }
}

void PhysicsWorld::pullBodiesToObjects() {
    for (auto& [id, e] : bodies_) {
        if (e.type != BodyType::Dynamic) continue;
        auto obj = e.obj.lock();
        if (!obj) continue;  // freed at the next step
        b2Vec2 p = e.body->GetPosition();
        float cx = toUnits(p.x), cy = toUnits(p.y);
        float deg = e.body->GetAngle() * kDegPerRad;
        // The body's pose is in content space but the object's is relative to its parent, so the
        // parent's transform is undone. In a parent turned by 90 degrees, a body at 100 gives the
        // object 10.
        if (Group* parent = obj->parent()) {
            Mat2D pm = parent->contentMatrix();
            Vec2 l = pm.inverse().apply(cx, cy);
            cx = l.x;
            cy = l.y;
            deg -= std::atan2(pm.b, pm.a) * kDegPerRad;
        }
        // Writing both copies at once is what lets the next push tell the game's own changes from
        // these.
        obj->x = e.x = cx;
        obj->y = e.y = cy;
        obj->rotation = e.rotation = deg;
    }
}

// Shared by the three public makers: the callback attaches the geometry, and everything else about
// the body is set here. A callback that attaches no fixture yields a null id.
BodyId PhysicsWorld::add(DisplayObject& obj, const BodyDef& def,
                         const std::function<void(b2Body*, float)>& shape) {
    Pose p = contentPose(obj);
    b2BodyDef bd;
    // Static bodies are kinematic inside: they move when their objects move.
    bd.type = def.type == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
    bd.position.Set(toMetres(p.x), toMetres(p.y));
    bd.angle = p.deg / kDegPerRad;
    bd.fixedRotation = def.fixedRotation;
    if (def.type == BodyType::Dynamic) bd.linearVelocity.Set(toMetres(def.vx), toMetres(def.vy));
    b2Body* body = world_->CreateBody(&bd);
    shape(body, def.density);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        f->SetFriction(def.friction);
        f->SetRestitution(def.bounce);
        b2Filter filter = f->GetFilterData();
        filter.groupIndex = def.group;
        f->SetFilterData(filter);
    }
    if (!body->GetFixtureList()) {
        world_->DestroyBody(body);
        return {};
    }
    body->ResetMassData();

    Entry e;
    e.body = body;
    // The object must already be owned by a shared_ptr, or shared_from_this has nothing to share.
    e.obj = obj.shared_from_this();
    e.type = def.type;
    e.x = obj.x;
    e.y = obj.y;
    e.rotation = obj.rotation;
    BodyId id{nextId_++};
    body->GetUserData().pointer = static_cast<uintptr_t>(id.value);
    bodies_.emplace(id.value, std::move(e));
    return id;
}

BodyId PhysicsWorld::addBox(DisplayObject& obj, float width, float height, const BodyDef& def) {
    return add(obj, def, [&](b2Body* body, float density) {
        b2PolygonShape box;
        // SetAsBox wants half extents. The lower limit keeps a width or height of zero from making
        // a degenerate polygon.
        box.SetAsBox(std::max(toMetres(width / 2), b2_linearSlop), std::max(toMetres(height / 2), b2_linearSlop));
        body->CreateFixture(&box, density);
    });
}

BodyId PhysicsWorld::addCircle(DisplayObject& obj, float radius, const BodyDef& def) {
    return add(obj, def, [&](b2Body* body, float density) {
        b2CircleShape circle;
        circle.m_radius = std::max(toMetres(radius), b2_linearSlop);
        body->CreateFixture(&circle, density);
    });
}

BodyId PhysicsWorld::addOutline(DisplayObject& obj, const std::vector<Vec2>& points, const BodyDef& def) {
    // Box2D refuses chain vertices closer than its slop.
    const float minGap = 2 * b2_linearSlop;
    std::vector<b2Vec2> v;
    for (const Vec2& p : points) {
        b2Vec2 m(toMetres(p.x), toMetres(p.y));
        // The comparison is with the last point kept, not the last one read, so a run of tiny
        // steps still yields a point once it has gone far enough.
        if (!v.empty() && b2Distance(v.back(), m) < minGap) continue;
        v.push_back(m);
    }
    while (v.size() > 1 && b2Distance(v.back(), v.front()) < minGap) v.pop_back();
    if (v.size() < 3) return {};
    // Box2D's chains are one-sided: wound counter-clockwise (in its y-up sense) they push outwards.
    float twiceArea = 0;
    // The sum is twice the signed area. The unit square (0,0), (1,0), (1,1), (0,1) gives 2 and
    // keeps its order; listed backwards it gives -2 and is reversed.
    for (size_t k = 0; k < v.size(); ++k) twiceArea += b2Cross(v[k], v[(k + 1) % v.size()]);
    if (twiceArea < 0) std::reverse(v.begin(), v.end());
    return add(obj, def, [&](b2Body* body, float) {
        b2ChainShape chain;
        chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
        // A chain has no area and so no mass to give, which is why the density is left unused.
        body->CreateFixture(&chain, 0);
    });
}

void PhysicsWorld::removeBody(BodyId id) {
    auto it = bodies_.find(id.value);
    if (it == bodies_.end()) return;
    world_->DestroyBody(it->second.body);
    // Touches already noted for this body need no cleaning up: dispatchTouches skips ids it no
    // longer finds.
    std::erase(listening_, id.value);
    bodies_.erase(it);
}

bool PhysicsWorld::hasBody(BodyId id) const { return find(id) != nullptr; }

// The pointer holds until that entry is erased; adding other bodies does not move it, as map nodes
// stay in place.
const PhysicsWorld::Entry* PhysicsWorld::find(BodyId id) const {
    auto it = bodies_.find(id.value);
    return it == bodies_.end() ? nullptr : &it->second;
}

Vec2 PhysicsWorld::position(BodyId id) const {
    const Entry* e = find(id);
    if (!e) return {};
    b2Vec2 p = e->body->GetPosition();
    return {toUnits(p.x), toUnits(p.y)};
}

float PhysicsWorld::rotation(BodyId id) const {
    const Entry* e = find(id);
    return e ? e->body->GetAngle() * kDegPerRad : 0;
}

Vec2 PhysicsWorld::velocity(BodyId id) const {
    const Entry* e = find(id);
    if (!e) return {};
    b2Vec2 v = e->body->GetLinearVelocity();
    return {toUnits(v.x), toUnits(v.y)};
}

void PhysicsWorld::setVelocity(BodyId id, float vx, float vy) {
    const Entry* e = find(id);
    // Static bodies are passed over, since their velocity is worked out from their objects at
    // every step.
    if (e && e->type == BodyType::Dynamic) e->body->SetLinearVelocity(b2Vec2(toMetres(vx), toMetres(vy)));
}

}  // namespace eng
