#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/display/group.h"
#include "engine/display/shapes.h"

// Skeletal animation from the common JSON export (3.8 layout, with the older skin and curve forms and the 4.x
// key names). Bones live in the export's y-up, counter-clockwise space; the display group shows them on our
// y-down screen.
namespace eng::skel {

enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    TransformMode transform = TransformMode::Normal;
};

struct RegionData {
    std::string name, path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color;
    std::string attachment;  // empty: none at setup
    BlendMode blend = BlendMode::Normal;
};

// Segment shape from a key to the next one.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier } kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Maps the linear fraction of the segment to the eased one.
    float apply(float t) const;
};

struct Key {
    float time = 0;
    float v1 = 0, v2 = 0;
    Curve curve;
};

struct BoneTimeline {
    enum class Type { Rotate, Translate, Scale } type;
    int bone = 0;
    std::vector<Key> keys;
};

struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name;  // nullopt hides the slot
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct DrawOrderKey {
    float time = 0;
    std::vector<int> order;  // slot indices bottom to top; empty: the setup order
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> attachments;
    std::vector<DrawOrderKey> drawOrder;
};

struct SkeletonData {
    std::string version, imagesPath;
    float x = 0, y = 0, width = 0, height = 0, fps = 30;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    // Default skin: slot index -> attachment key -> region.
    std::vector<std::map<std::string, RegionData>> skin;
    std::map<std::string, Animation> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
};

// Reads an export; lengths and positions are multiplied by scale. Throws std::runtime_error (and nothing
// else) on an export it cannot use; a key of the wrong type keeps its default with one console line naming
// `file` and the key.
SkeletonData parseSkeleton(const std::string& jsonText, float scale = 1, const std::string& file = "skeleton");
SkeletonData loadSkeleton(const std::string& filePath, float scale = 1);

// The pose of one bone: local values and the world transform computed from them.
struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World matrix (y-up, export space) and position.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    void setToSetupPose();
};

struct Slot {
    const SlotData* data = nullptr;
    std::optional<std::string> attachment;
    void setToSetupPose();
};

// Makes the display image for an attachment's image path (the runtime sizes and places it).
using ImageFactory = std::function<std::shared_ptr<Image>(const std::string& path)>;

class Skeleton {
public:
    Skeleton(std::shared_ptr<const SkeletonData> data, ImageFactory makeImage);

    // The display group; its position on screen is the skeleton's position.
    const std::shared_ptr<Group>& group() const { return group_; }
    bool flipX = false, flipY = false;

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    std::vector<Bone>& bones() { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    // Slot indices bottom to top.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const SkeletonData& data() const { return *data_; }

    // Computes every bone's world transform and places the attachment images in the group.
    void updateWorldTransform();

private:
    void updateBone(Bone& bone);
    void placeImages();

    std::shared_ptr<const SkeletonData> data_;
    ImageFactory makeImage_;
    std::shared_ptr<Group> group_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    // One sub-group a slot (so draw order is a reorder of these), one image an attachment key.
    std::vector<std::shared_ptr<Group>> slotGroups_;
    std::vector<std::map<std::string, std::shared_ptr<Image>>> images_;
};

// Poses a skeleton from animations on tracks. A newer animation on a track replaces the old one at once.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    struct Track {
        const Animation* animation = nullptr;
        bool loop = false;
        float delay = 0;
        float time = 0;  // time into the animation (before the delay has passed it stays 0)
    };

    // Throws std::runtime_error for an unknown animation name.
    void setAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int track);
    const Track* track(int index) const;
    void update(float seconds);
    // Applies the tracks in order, so a higher track wins where both key the same value.
    void apply(Skeleton& skeleton) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::optional<Track>> tracks_;
};

// Poses the skeleton with the animation at the given time (seconds into it).
void applyAnimation(const Animation& anim, Skeleton& skeleton, float time);

}  // namespace eng::skel
