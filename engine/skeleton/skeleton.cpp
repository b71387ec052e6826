/*
 * Poses a skeleton and shows it as a tree of display groups and images. Animations write only
 * local bone values, slot attachments and the draw order; updateWorldTransform then turns the
 * local values into world matrices, and placeImages turns those into image positions. A frame
 * therefore runs AnimationState::update, apply, then updateWorldTransform, or the screen lags
 * behind the pose. Applying does not reset the pose first, so a value that no running track keys
 * any more keeps its last setting until a setup pose method is called.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "engine/skeleton/skeleton.h"

namespace eng::skel {
namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;
float cosd(float deg) { return std::cos(deg * kDeg); }
float sind(float deg) { return std::sin(deg * kDeg); }
float atan2d(float y, float x) { return std::atan2(y, x) / kDeg; }

// Into -180..180, so interpolation takes the short way round.
float wrapDegrees(float d) {
    // fmod keeps the sign of d, so both ends need a correction: 340 becomes -20 and -340 becomes
    // 20.
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Index of the last key at or before t; -1 before the first.
template <class K>
int keyAt(const std::vector<K>& keys, float t) {
    // Needs keys sorted by rising time. With keys at 0, 0.5 and 1 and t = 0.5, upper_bound stops
    // at index 2 and the result is 1; of several keys at one time the last wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

}  // namespace

// Leaves the world matrix alone, so that stays with the old pose until updateWorldTransform runs.
void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void Slot::setToSetupPose() {
    if (data->attachment.empty()) attachment.reset();
    else attachment = data->attachment;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, ImageFactory makeImage)
    : data_(std::move(data)), makeImage_(std::move(makeImage)), group_(std::make_shared<Group>()) {
    // Bones and slots point into data_, which the shared pointer keeps alive. Both vectors are
    // sized once, so pointers from findBone and findSlot hold as long as no caller resizes them.
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
    slots_.resize(data_->slots.size());
    images_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slotGroups_.push_back(group_->make<Group>());
    }
    setToSetupPose();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].setToSetupPose();
        drawOrder_[i] = static_cast<int>(i);
    }
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

// Builds the world matrix with (a, c) as the bone's x axis and (b, d) as its y axis. The parent's
// world values must already belong to this pose. A rotation of 90 with unit scale gives la 0, lc
// 1, lb -1 and ld 0.
void Skeleton::updateBone(Bone& bone) {
    const BoneData& bd = *bone.data;
    float r = bone.rotation;
    float la = cosd(r + bone.shearX) * bone.scaleX, lb = cosd(r + 90 + bone.shearY) * bone.scaleY;
    float lc = sind(r + bone.shearX) * bone.scaleX, ld = sind(r + 90 + bone.shearY) * bone.scaleY;
    if (bd.parent < 0) {
        // The root carries the skeleton's flips; the group's own position places the whole skeleton.
        float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
        bone.a = la * fx;
        bone.b = lb * fx;
        bone.c = lc * fy;
        bone.d = ld * fy;
        bone.worldX = bone.x * fx;
        bone.worldY = bone.y * fy;
        return;
    }
    const Bone& p = bones_[bd.parent];
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    // The position goes through the parent's full matrix in every transform mode; the modes change
    // only a, b, c and d. With a parent at (10, 0) turned by 90, a child at x = 5 lands at (10,
    // 5).
    bone.worldX = pa * bone.x + pb * bone.y + p.worldX;
    bone.worldY = pc * bone.x + pd * bone.y + p.worldY;
    switch (bd.transform) {
    case TransformMode::Normal:
        bone.a = pa * la + pb * lc;
        bone.b = pa * lb + pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
        return;
    case TransformMode::OnlyTranslation:
        bone.a = la;
        bone.b = lb;
        bone.c = lc;
        bone.d = ld;
        return;
    case TransformMode::NoRotationOrReflection: {
        float s = pa * pa + pc * pc, prx;
        if (s > 0.0001f) {
            // Swaps the parent's y axis for one square to its x axis with the same area, and takes
            // the parent's angle prx out of the child's. With a parent turned by 90 and a child
            // rotation of 30, rx is -60 and the bone points at 30 again.
            s = std::fabs(pa * pd - pb * pc) / s;
            pb = pc * s;
            pd = pa * s;
            prx = atan2d(pc, pa);
        } else {
            // The parent's x axis has collapsed and cannot be divided by, so the angle comes from
            // its y axis.
            pa = 0;
            pc = 0;
            prx = 90 - atan2d(pd, pb);
        }
        float rx = r + bone.shearX - prx, ry = r + bone.shearY - prx + 90;
        la = cosd(rx) * bone.scaleX;
        lb = cosd(ry) * bone.scaleY;
        lc = sind(rx) * bone.scaleX;
        ld = sind(ry) * bone.scaleY;
        bone.a = pa * la - pb * lc;
        bone.b = pa * lb - pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
        return;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        float cs = cosd(r), sn = sind(r);
        // The bone's x direction seen through the parent, then brought to length 1: a parent
        // scaled by 2 gives za = 2, s = 0.5, za = 1. An axis too short to divide by stays near
        // zero.
        float za = pa * cs + pb * sn, zc = pc * cs + pd * sn;
        float s = std::sqrt(za * za + zc * zc);
        if (s > 0.00001f) s = 1 / s;
        za *= s;
        zc *= s;
        s = std::sqrt(za * za + zc * zc);
        if (bd.transform == TransformMode::NoScale && (pa * pd - pb * pc < 0) != (flipX != flipY)) s = -s;
        float rr = 90 + atan2d(zc, za);
        float zb = cosd(rr) * s, zd = sind(rr) * s;
        // The rotation is already inside za and zc, so only shear and scale remain to be applied.
        la = cosd(bone.shearX) * bone.scaleX;
        lb = cosd(90 + bone.shearY) * bone.scaleY;
        lc = sind(bone.shearX) * bone.scaleX;
        ld = sind(90 + bone.shearY) * bone.scaleY;
        bone.a = za * la + zb * lc;
        bone.b = za * lb + zb * ld;
        bone.c = zc * la + zd * lc;
        bone.d = zc * lb + zd * ld;
        return;
    }
    }
}

void Skeleton::updateWorldTransform() {
    for (auto& b : bones_) updateBone(b);  // parents come before children in the data
    placeImages();
}

void Skeleton::placeImages() {
    for (size_t i = 0; i < drawOrder_.size(); ++i) {
        int s = drawOrder_[i];
        // Checking the index first means an unchanged draw order costs no inserts.
        if (group_->indexOf(slotGroups_[s].get()) != static_cast<int>(i)) group_->insertAt(i, slotGroups_[s]);
    }
    for (size_t s = 0; s < slots_.size(); ++s) {
        const Slot& slot = slots_[s];
        const RegionData* region = nullptr;
        if (slot.attachment) {
            auto it = data_->skin[s].find(*slot.attachment);
            if (it != data_->skin[s].end()) region = &it->second;
        }
        for (auto& [key, img] : images_[s]) img->isVisible = region && key == region->name;
        if (!region) continue;
        auto& img = images_[s][region->name];
        if (!img) {
            img = makeImage_(region->path);
            if (!img) continue;
            slotGroups_[s]->insert(img);
        }
        const Bone& bone = bones_[slot.data->bone];
        // Region box in bone space (y-up), then through the bone: M = bone * region.
        float rc = cosd(region->rotation), rs = sind(region->rotation);
        // Rotation times scale, row by row; rcc is the lower left entry, as rc already holds the
        // cosine.
        float ra = rc * region->scaleX, rb = -rs * region->scaleY, rcc = rs * region->scaleX, rd = rc * region->scaleY;
        float ma = bone.a * ra + bone.b * rcc, mb = bone.a * rb + bone.b * rd;
        float mc = bone.c * ra + bone.d * rcc, md = bone.c * rb + bone.d * rd;
        float cx = bone.a * region->x + bone.b * region->y + bone.worldX;
        float cy = bone.c * region->x + bone.d * region->y + bone.worldY;
        // On the y-down screen the matrix is F M F with F = diag(1, -1); split it into rotation and scales
        // (a shear of the bones cannot be shown by an image and is dropped).
        float sa = ma, sc = -mc;
        // yScale is the determinant over sx, which keeps area and mirroring: diag(2, -3) gives
        // xScale 2 and yScale -3. A counter-clockwise turn of 90 comes out as rotation -90.
        float sx = std::sqrt(sa * sa + sc * sc);
        float det = ma * md - mb * mc;
        img->width = region->width;
        img->height = region->height;
        img->x = cx;
        img->y = -cy;
        img->rotation = atan2d(sc, sa);
        img->xScale = sx;
        img->yScale = sx > 1e-6f ? det / sx : 0;
        img->fill.color = slot.data->color;
        img->blendMode = slot.data->blend;
        img->isVisible = true;
    }
}

// Key values are relative to the setup pose: added for rotation and translation, multiplied for
// scale. Since the current pose is not an input, applying the same time twice gives the same
// result.
void applyAnimation(const Animation& anim, Skeleton& sk, float time) {
    for (const auto& tl : anim.bones) {
        Bone& bone = sk.bones()[tl.bone];
        const BoneData& bd = *bone.data;
        int i = keyAt(tl.keys, time);
        // An interpolated Rotate leaves v2 unset; its case in the switch reads only v1.
        float v1, v2;
        if (i < 0) {
            // Before the first key the setup pose holds.
            v1 = tl.type == BoneTimeline::Type::Scale ? 1 : 0;
            v2 = v1;
        } else if (i + 1 >= static_cast<int>(tl.keys.size())) {
            v1 = tl.keys[i].v1;
            v2 = tl.keys[i].v2;
        } else {
            const Key& k = tl.keys[i];
            const Key& n = tl.keys[i + 1];
            float span = n.time - k.time;
            // The curve belongs to the key that starts the segment. Keys at 1 and 3 with time 1.5
            // give a linear fraction of 0.25.
            float p = k.curve.apply(span > 0 ? (time - k.time) / span : 1);
            if (tl.type == BoneTimeline::Type::Rotate) {
                // From 170 to -170 the difference -340 wraps to 20, so halfway is 180 and not 0.
                v1 = k.v1 + wrapDegrees(n.v1 - k.v1) * p;
            } else {
                v1 = k.v1 + (n.v1 - k.v1) * p;
                v2 = k.v2 + (n.v2 - k.v2) * p;
            }
        }
        switch (tl.type) {
        case BoneTimeline::Type::Rotate:
            bone.rotation = bd.rotation + v1;
            break;
        case BoneTimeline::Type::Translate:
            bone.x = bd.x + v1;
            bone.y = bd.y + v2;
            break;
        case BoneTimeline::Type::Scale:
            bone.scaleX = bd.scaleX * v1;
            bone.scaleY = bd.scaleY * v2;
            break;
        }
    }
    for (const auto& tl : anim.attachments) {
        Slot& slot = sk.slots()[tl.slot];
        int i = keyAt(tl.keys, time);
        if (i < 0) slot.setToSetupPose();
        else slot.attachment = tl.keys[i].name;
    }
    // An animation without draw order keys leaves the order as a lower track set it.
    if (!anim.drawOrder.empty()) {
        int i = keyAt(anim.drawOrder, time);
        auto& order = sk.drawOrder();
        if (i < 0 || anim.drawOrder[i].order.empty()) {
            for (size_t s = 0; s < order.size(); ++s) order[s] = static_cast<int>(s);
        } else {
            order = anim.drawOrder[i].order;
        }
    }
}

// Both checks come before any change, so a failed call leaves the running animation in place.
// Skipped track numbers become empty entries.
void AnimationState::setAnimation(int track, const std::string& name, bool loop, float delay) {
    const Animation* anim = data_->findAnimation(name);
    if (!anim) throw std::runtime_error("skeleton: no animation \"" + name + "\"");
    if (track < 0) throw std::runtime_error("skeleton: negative track");
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(track + 1);
    tracks_[track] = Track{anim, loop, delay, 0};
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[track].reset();
}

// The pointer goes into tracks_, so a later setAnimation that grows the vector invalidates it.
const AnimationState::Track* AnimationState::track(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size() || !tracks_[index]) return nullptr;
    return &*tracks_[index];
}

void AnimationState::update(float seconds) {
    for (auto& t : tracks_) {
        if (!t) continue;
        float dt = seconds;
        if (t->delay > 0) {
            // The part of the step left after the delay counts as playing time: delay 0.3 and a
            // step of 0.5 give time 0.2.
            float used = std::min(t->delay, dt);
            t->delay -= used;
            dt -= used;
        }
        t->time += dt;
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const auto& t : tracks_) {
        if (!t || t->delay > 0) continue;
        float d = t->animation->duration;
        float time = t->time;
        // Time is stored unwrapped and folded only here: 5 in a loop of 2 plays at 1. A zero
        // duration must not reach fmod, which would return NaN.
        if (t->loop && d > 0) time = std::fmod(time, d);
        else time = std::min(time, d);
        applyAnimation(*t->animation, skeleton, time);
    }
}

}  // namespace eng::skel
