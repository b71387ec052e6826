/*
 * Tests skeletons from the JSON export to the images drawn: parsing, bone transforms, timelines,
 * draw order and animation state. Expected bone matrices come from a small model of the formulas
 * kept apart from the engine's code. An animation first changes the bones' local values, and
 * updateWorldTransform then derives world matrices, draw order and images from them, so tests that
 * read only local values leave that call out. The last tests feed in malformed exports and check
 * how they are refused or defaulted.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"

using namespace eng::skel;

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

// Returns shared data because a Skeleton and an AnimationState can be built on the same parsed
// export.
std::shared_ptr<const SkeletonData> data(const std::string& json, float scale = 1) {
    return std::make_shared<SkeletonData>(parseSkeleton(json, scale));
}

// The returned factory keeps the pointer, so the vector must outlive every skeleton using it. With
// null, nothing is recorded.
ImageFactory images(std::vector<std::string>* made = nullptr) {
    return [made](const std::string& path) {
        if (made) made->push_back(path);
        return std::make_shared<eng::Image>(path, 1, 1);
    };
}

// A root, an arm rotated and scaled under it, a hand with shear under the arm.
const char* kChain = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root", "x": 10, "y": 20, "rotation": 30},
    {"name": "arm", "parent": "root", "x": 50, "y": 5, "rotation": 40, "scaleX": 1.5, "scaleY": 0.5},
    {"name": "hand", "parent": "arm", "x": 20, "y": -8, "rotation": -70, "shearX": 10, "shearY": -5}
  ],
  "slots": [{"name": "palm", "bone": "hand", "attachment": "palm"}],
  "skins": [{"name": "default", "attachments": {"palm": {"palm": {"x": 4, "y": 2, "rotation": 15, "width": 30, "height": 10}}}}]
})";

// The columns (a, c) and (b, d) are the images of the x and y axes, and (x, y) is the origin: a
// point (u, v) maps to (a*u + b*v + x, c*u + d*v + y).
struct M {
    double a, b, c, d, x, y;
};

// The export's formulas, written out independently in double precision.
M local(double x, double y, double r, double sx, double sy, double shx, double shy) {
    // The y axis gets its own angle, r + 90 + shy, instead of being the x axis turned by 90
    // degrees; that is what lets shear skew the bone. With no rotation or shear this gives a = sx,
    // d = sy and b = c = 0.
    return {std::cos((r + shx) * kDeg) * sx, std::cos((r + 90 + shy) * kDeg) * sy, std::sin((r + shx) * kDeg) * sx,
            std::sin((r + 90 + shy) * kDeg) * sy, x, y};
}
// Parent times local, in that order: the child's axes and origin pass through the parent's axes,
// then the parent's origin is added. For the arm at (50, 5) under the root at (10, 20) turned by
// 30 degrees, x = 10 + 43.30 - 2.5 = 50.80 and y = 20 + 25 + 4.33 = 49.33.
M child(const M& p, const M& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d, p.c * l.a + p.d * l.c, p.c * l.b + p.d * l.d,
            p.a * l.x + p.b * l.y + p.x, p.c * l.x + p.d * l.y + p.y};
}

void expectBone(const Bone& b, const M& m) {
    EXPECT_NEAR(b.a, m.a, 1e-4);
    EXPECT_NEAR(b.b, m.b, 1e-4);
    EXPECT_NEAR(b.c, m.c, 1e-4);
    EXPECT_NEAR(b.d, m.d, 1e-4);
    // Positions get a wider tolerance than the axes, since they are sums of lengths in the tens
    // and carry larger float rounding errors.
    EXPECT_NEAR(b.worldX, m.x, 1e-3);
    EXPECT_NEAR(b.worldY, m.y, 1e-3);
}

}  // namespace

TEST(SkeletonWorld, ChainFollowsTheFormulas) {
    Skeleton sk(data(kChain), images());
    sk.updateWorldTransform();
    M root = local(10, 20, 30, 1, 1, 0, 0);
    M arm = child(root, local(50, 5, 40, 1.5, 0.5, 0, 0));
    M hand = child(arm, local(20, -8, -70, 1, 1, 10, -5));
    expectBone(*sk.findBone("root"), root);
    expectBone(*sk.findBone("arm"), arm);
    expectBone(*sk.findBone("hand"), hand);
}

TEST(SkeletonWorld, ScaleFactorScalesLengthsNotAngles) {
    Skeleton sk(data(kChain, 0.5f), images());
    sk.updateWorldTransform();
    // Halved are the positions, 10, 20 to 5, 10 and 50, 5 to 25, 2.5; rotations and the scale
    // factors 1.5 and 0.5 stay as exported.
    M root = local(5, 10, 30, 1, 1, 0, 0);
    M arm = child(root, local(25, 2.5, 40, 1.5, 0.5, 0, 0));
    expectBone(*sk.findBone("arm"), arm);
}

TEST(SkeletonWorld, OnlyTranslationIgnoresParentRotationAndScale) {
    Skeleton sk(data(R"({"bones": [{"name": "root", "rotation": 90, "scaleX": 2},
        {"name": "tip", "parent": "root", "x": 10, "rotation": 20, "transform": "onlyTranslation"}]})"),
                images());
    sk.updateWorldTransform();
    M root = local(0, 0, 90, 2, 1, 0, 0);
    M tip = local(0, 0, 20, 1, 1, 0, 0);
    // The axes ignore the parent, but the origin still goes through it: the root has a = 0 and c =
    // 2, so a tip 10 along its x axis lands at (0, 20).
    tip.x = root.a * 10 + root.x;
    tip.y = root.c * 10 + root.y;
    expectBone(*sk.findBone("tip"), tip);
}

TEST(SkeletonWorld, RegionImageLandsOnItsCornersOnTheFlippedScreen) {
    // Without shear (bones scale evenly, reflection allowed) the image's four corners are the region box
    // mapped through bone * region, y negated.
    Skeleton sk(data(R"({"bones": [{"name": "root", "x": 10, "y": 20, "rotation": 30},
        {"name": "arm", "parent": "root", "x": 50, "rotation": 40, "scaleX": -1.5, "scaleY": 1.5}],
      "slots": [{"name": "s", "bone": "arm", "attachment": "box", "color": "ff800080", "blend": "additive"}],
      "skins": {"default": {"s": {"box": {"x": 4, "y": 2, "rotation": 15, "scaleX": 2, "width": 30, "height": 10}}}}})"),
                images());
    sk.group()->x = 100;  // the group's own position must not enter the bone space
    sk.updateWorldTransform();
    const Bone& arm = *sk.findBone("arm");
    ASSERT_EQ(sk.group()->numChildren(), 1u);
    auto* slotGroup = static_cast<eng::Group*>(sk.group()->child(0));
    ASSERT_EQ(slotGroup->numChildren(), 1u);
    auto* img = static_cast<eng::Image*>(slotGroup->child(0));
    EXPECT_EQ(img->file(), "box");
    EXPECT_EQ(img->blendMode, eng::BlendMode::Add);
    // The slot colour is read as red, green, blue, alpha in hex pairs, so green and alpha are both
    // 80 hex, or 128.
    EXPECT_NEAR(img->fill.color.g, 128 / 255.0, 1e-3);
    EXPECT_NEAR(img->fill.color.a, 128 / 255.0, 1e-3);
    eng::Mat2D m = img->localMatrix();
    double rc = std::cos(15 * kDeg), rs = std::sin(15 * kDeg);
    // The corners are half of the 30 by 10 size. The region's scale is applied before its
    // rotation, so u is doubled first: (-15, -5) becomes (-30, -5), which turned by 15 degrees and
    // moved by (4, 2) gives about (-23.68, -10.59) in bone space.
    for (auto [u, v] : {std::pair{-15.0, -5.0}, {15.0, -5.0}, {15.0, 5.0}, {-15.0, 5.0}}) {
        // Region space (y-up) -> bone space -> world; the image's local y points down.
        double rx = 4 + rc * u * 2 - rs * v, ry = 2 + rs * u * 2 + rc * v;
        double wx = arm.a * rx + arm.b * ry + arm.worldX, wy = arm.c * rx + arm.d * ry + arm.worldY;
        eng::Vec2 p = m.apply(static_cast<float>(u), static_cast<float>(-v));
        EXPECT_NEAR(p.x, wx, 1e-2) << u << "," << v;
        EXPECT_NEAR(p.y, -wy, 1e-2) << u << "," << v;
    }
}

namespace {
// The export mixes forms on purpose to the parser: a Bezier is given as curve with c2 to c4 or as
// an array of four, and keys leave out values that then count as 0, such as x and y of the first
// translate key.
const char* kAnim = R"({
  "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 5, "y": 6, "rotation": 10, "scaleX": 2}],
  "slots": [{"name": "s1", "bone": "b", "attachment": "a"}, {"name": "s2", "bone": "b"}, {"name": "s3", "bone": "b", "attachment": "c"}],
  "skins": [{"name": "default", "attachments": {
     "s1": {"a": {"width": 1, "height": 1}, "a2": {"width": 1, "height": 1, "path": "other"}},
     "s2": {"x": {"width": 1, "height": 1}}, "s3": {"c": {"width": 1, "height": 1}}}}],
  "animations": {
    "go": {
      "bones": {"b": {
        "rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}, {"time": 2, "value": 0, "curve": "stepped"}, {"time": 3, "angle": 90}],
        "translate": [{"time": 0, "curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1}, {"time": 1, "x": 10, "y": -20}],
        "scale": [{"time": 1, "x": 2, "y": 0.5, "curve": [0, 0, 0, 1]}, {"time": 2, "x": 1, "y": 1}]
      }},
      "slots": {"s1": {"attachment": [{"time": 0.5, "name": "a2"}, {"time": 1.5, "name": null}]}},
      "drawOrder": [{"time": 1, "offsets": [{"slot": "s1", "offset": 2}]}, {"time": 2}]
    }
  }
})";
}  // namespace

TEST(SkeletonAnimation, TimelinesAtTimes) {
    // Loaded at scale 2, so the setup position 5, 6 becomes 10, 12 and the translate key 10, -20
    // becomes 20, -40. Rotation and translation keys are added to the setup pose, while scale keys
    // multiply it: at time 1, scaleX is 2 * 2 = 4.
    auto d = data(kAnim, 2);
    Skeleton sk(d, images());
    const Animation& go = *d->findAnimation("go");
    EXPECT_FLOAT_EQ(go.duration, 3);
    Bone& b = *sk.findBone("b");
    struct Case {
        float t, rotation, x, y, scaleX, scaleY;
    };
    // Rotation 170 -> -170 goes the short way through 180; stepped holds 0 until the key at 3.
    // Translate eases on a symmetric Bezier (its midpoint is exact); scale before its first key holds the setup.
    Case cases[] = {
        {0.0f, 180, 10, 12, 2, 1},
        {0.5f, 190, 10 + 10, 12 - 20, 2, 1},
        {1.0f, 200, 10 + 20, 12 - 40, 4, 0.5f},
        {2.5f, 10, 30, -28, 2, 1},
        {3.0f, 100, 30, -28, 2, 1},
    };
    for (const auto& c : cases) {
        // One skeleton serves all the cases, so each call must compute the pose from the setup
        // values; adding to the previous pose would fail from the second case on.
        applyAnimation(go, sk, c.t);
        // Brings both angles into 0 to 360, so that -160 and 200 compare equal. A case at exactly
        // 0 would be fragile, as a tiny negative error wraps to almost 360.
        EXPECT_NEAR(std::fmod(b.rotation + 720, 360), std::fmod(c.rotation + 720, 360), 1e-3) << c.t;
        EXPECT_NEAR(b.x, c.x, 1e-3) << c.t;
        EXPECT_NEAR(b.y, c.y, 1e-3) << c.t;
        EXPECT_NEAR(b.scaleX, c.scaleX, 1e-3) << c.t;
        EXPECT_NEAR(b.scaleY, c.scaleY, 1e-3) << c.t;
    }
}

TEST(SkeletonAnimation, BezierCurveShapesTheSegment) {
    Curve easeIn{Curve::Kind::Bezier, 0.42f, 0, 1, 1};
    EXPECT_NEAR(easeIn.apply(0), 0, 1e-5);
    EXPECT_NEAR(easeIn.apply(1), 1, 1e-5);
    EXPECT_LT(easeIn.apply(0.5f), 0.4f);  // slow start
    float prev = 0;
    for (int i = 1; i <= 20; ++i) {
        float v = easeIn.apply(i / 20.0f);
        EXPECT_GE(v, prev);
        prev = v;
    }
    Curve stepped{Curve::Kind::Stepped};
    // A stepped segment stays at its start value until the next key is reached.
    EXPECT_EQ(stepped.apply(0.99f), 0);
}

TEST(SkeletonAnimation, AttachmentsAndDrawOrder) {
    auto d = data(kAnim);
    std::vector<std::string> made;
    Skeleton sk(d, images(&made));
    const Animation& go = *d->findAnimation("go");
    // The visible image at a draw-order position (each slot is one sub-group of the skeleton's group).
    auto shown = [&](int position) -> eng::Image* {
        auto* sg = static_cast<eng::Group*>(sk.group()->child(position));
        // The group may still hold the image of an earlier attachment, only hidden, so visibility
        // decides what the slot shows.
        for (auto& img : sg->children())
            if (img->isVisible) return static_cast<eng::Image*>(img.get());
        return nullptr;
    };
    EXPECT_TRUE(made.empty());  // nothing is drawn before the first world update
    applyAnimation(go, sk, 0.2f);
    sk.updateWorldTransform();
    ASSERT_NE(shown(0), nullptr);
    EXPECT_EQ(shown(0)->file(), "a");
    EXPECT_EQ(shown(1), nullptr);  // s2 has no setup attachment
    applyAnimation(go, sk, 1.2f);  // a2 by its path; s1 moved two places up
    sk.updateWorldTransform();
    // The list gives the slot index at each position: s1, slot 0, with offset 2 goes to position
    // 2, and the other two close up in their old order. That is why s1 is looked up at position 2
    // below.
    EXPECT_EQ(sk.drawOrder(), (std::vector<int>{1, 2, 0}));
    ASSERT_NE(shown(2), nullptr);
    EXPECT_EQ(shown(2)->file(), "other");
    applyAnimation(go, sk, 1.7f);  // null hides s1
    sk.updateWorldTransform();
    EXPECT_EQ(shown(2), nullptr);
    applyAnimation(go, sk, 2.0f);  // a key without offsets restores the setup order
    sk.updateWorldTransform();
    EXPECT_EQ(sk.drawOrder(), (std::vector<int>{0, 1, 2}));
    // The first update makes a and c, and other follows when a2 is first shown. The image of s2 is
    // never made, because nothing attaches it.
    EXPECT_EQ(made, (std::vector<std::string>{"a", "c", "other"}));  // each image made once
}

TEST(SkeletonAnimation, StateLoopsAndWaitsForItsDelay) {
    auto d = data(kAnim);
    Skeleton sk(d, images());
    AnimationState st(d);
    st.setAnimation(0, "go", true, 0.5f);
    st.update(0.25f);
    st.apply(sk);
    EXPECT_FLOAT_EQ(sk.findBone("b")->x, 5);  // still in its delay: setup pose
    st.update(0.25f + 3.5f);                   // 3.5 s into a 3 s loop
    st.apply(sk);
    // The clock stands at 4 s; less the 0.5 s delay that is 3.5 s, which wraps to 0.5 s in the
    // loop. Halfway to the key at 1 s, the translation is 5 of 10.
    EXPECT_NEAR(sk.findBone("b")->x, 5 + 5, 1e-3);
    // Setting the track again replaces its entry and restarts its time, so the 10 s below run far
    // past the 3 s duration.
    st.setAnimation(0, "go", false);
    st.update(10);
    st.apply(sk);
    EXPECT_NEAR(sk.findBone("b")->rotation, 10 + 90, 1e-3);  // a non-looping track holds its last pose
    EXPECT_THROW(st.setAnimation(0, "nope", true), std::runtime_error);
}

TEST(SkeletonData, RejectsBrokenExports) {
    // In turn: cut-off JSON, no bones, a parent listed after its child, a slot on an unknown bone,
    // and a mesh attachment. Parents have to come before their children in the list.
    const char* bad[] = {
        "{",
        R"({"bones": []})",
        R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "zz"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh"}}}}]})",
    };
    for (const char* j : bad) EXPECT_THROW(parseSkeleton(j), std::runtime_error) << j;
}

// Exports of the wrong shape, types or depth are refused with std::runtime_error alone (the caller's catch);
// nothing else escapes and nothing recurses without bound.
TEST(SkeletonData, HostileExportsAreRefusedWithARuntimeError) {
    // The brackets balance, so only the depth is wrong; a parser recursing once per level without
    // a limit could exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Most of these are well-formed JSON with the wrong shape or type. The offset 1e30 fits no
    // int, so it has to be refused before it is converted to a slot position.
    const std::string bad[] = {
        R"({"bones": )" + deep + "}",
        R"({"bones": [{"name": "a"}], "slots": )" + deep + "}",
        R"({"bones": {"name": "a"}})",
        R"({"bones": "a"})",
        "[1, 2]",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zzzzzz"}]})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"curve": ["a", 1, 2, 3]}]}}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "animations": {"x": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 1e30}]}]}}})",
    };
    for (const std::string& j : bad) {
        // Cut to 80 characters, as the nested cases are over 200000 long.
        SCOPED_TRACE(j.substr(0, 80));
        try {
            parseSkeleton(j);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error&) {
        } catch (...) {
            ADD_FAILURE() << "an exception other than std::runtime_error";
        }
    }
}

// A key of the wrong type keeps its default, with one console line naming the file and the key.
TEST(SkeletonData, WrongTypedKeysKeepTheirDefaultsWithOneLine) {
    std::vector<std::string> console;
    eng::log::setSink([&](const std::string& s) { console.push_back(s); });
    auto d = parseSkeleton(R"({"bones": [{"name": "a", "x": "far", "scaleX": true}, {"name": "b", "x": "far"}],
                               "slots": [{"name": "s", "bone": "a"}]})",
                           1, "dragon.json");
    // Reset before the assertions: a failing ASSERT returns at once and would leave the global
    // sink holding a reference to the dead console vector.
    eng::log::setSink(nullptr);
    ASSERT_EQ(d.bones.size(), 2u);
    EXPECT_EQ(d.bones[0].x, 0);
    EXPECT_EQ(d.bones[0].scaleX, 1);
    // Three values are wrong but two lines are expected, because the second bone's x repeats a key
    // already reported for this file.
    ASSERT_EQ(console.size(), 2u);  // "x" once, "scaleX" once
    EXPECT_NE(console[0].find("dragon.json"), std::string::npos) << console[0];
    EXPECT_NE(console[0].find("\"x\""), std::string::npos) << console[0];
}
