/*
 * Turns a JSON export into SkeletonData, with names resolved to indices. loadSkeleton reads the
 * text, parseSkeleton parses it and sets up error reporting, and readSkeleton fills bones, slots,
 * skin and animations in that order, because each step looks up names stored by the earlier ones.
 * Scalars read through num and str fall back to a default when their type is wrong, while unknown
 * names and unsupported forms throw. The thread-local tContext carries the file name to the small
 * readers without passing it through every call.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/frame_phases.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/small_file.h"
#include "engine/skeleton/skeleton.h"

namespace eng::skel {
namespace {

using json = nlohmann::json;

// Exports are a few hundred kilobytes; the dragon's is 60.
constexpr size_t kMaxSkeletonBytes = 16u << 20;
// Applies to the arrays fetched through list(), which are the bones and the slots.
constexpr size_t kMaxListSize = 4096;

// The file being read, for the one console line per key of the wrong type.
struct ReadContext {
    std::string file;
    // Holds bare key names, so after one bad "x" a second bad "x" in another bone or slot is not
    // logged again.
    std::set<std::string> reported;
};
// Points at a local of parseSkeleton while a parse runs and is null otherwise; wrongType then
// stays silent.
thread_local ReadContext* tContext = nullptr;

void wrongType(const char* key, const char* expected) {
    if (!tContext || !tContext->reported.insert(key).second) return;
    log::line(tContext->file + ": key \"" + key + "\" is not " + expected + "; using the default");
}

// A missing key gives the fallback without a message; a wrong type gives it with one. A number
// beyond the float range, such as 1e300, counts as a wrong type, because casting it to float would
// be undefined. If j is not an object, find returns end() and the fallback is used.
float num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
    }
    wrongType(key, "a number");
    return fallback;
}

std::string str(const json& j, const char* key, const std::string& fallback = {}) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    wrongType(key, "a string");
    return fallback;
}

// The list under key: an array, or nothing; anything else is an export this reader does not understand.
const json& list(const json& j, const char* key) {
    // Static, because the function returns a reference that callers iterate over after it has
    // returned.
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) throw std::runtime_error(std::string("skeleton: \"") + key + "\" is not a list");
    // Names are looked up one by one: a rig of many thousands would take minutes to read.
    if (it->size() > kMaxListSize) throw std::runtime_error(std::string("skeleton: too many ") + key);
    return *it;
}

float curveValue(const json& v) {
    if (!v.is_number()) throw std::runtime_error("skeleton: curve values must be numbers");
    // Clamped while still a double, so the cast to float stays in range.
    return static_cast<float>(std::clamp(v.get<double>(), -1e6, 1e6));
}

// An absent key arrives here as an empty string and means Normal. An unknown mode throws instead
// of falling back, since a wrong mode would turn or scale the bone and its children differently.
TransformMode transformMode(const std::string& s) {
    if (s.empty() || s == "normal") return TransformMode::Normal;
    if (s == "onlyTranslation") return TransformMode::OnlyTranslation;
    if (s == "noRotationOrReflection") return TransformMode::NoRotationOrReflection;
    if (s == "noScale") return TransformMode::NoScale;
    if (s == "noScaleOrReflection") return TransformMode::NoScaleOrReflection;
    throw std::runtime_error("skeleton: unknown bone transform \"" + s + "\"");
}

BlendMode blendMode(const std::string& s) {
    if (s.empty() || s == "normal") return BlendMode::Normal;
    if (s == "additive") return BlendMode::Add;
    if (s == "multiply") return BlendMode::Multiply;
    if (s == "screen") return BlendMode::Screen;
    throw std::runtime_error("skeleton: unknown blend mode \"" + s + "\"");
}

Color hexColor(const std::string& s) {
    // Checking length and digits first means stoi below cannot fail. "ff8000" gives 1, about
    // 0.502, 0 and alpha 1; eight digits carry the alpha in the last two.
    if ((s.size() != 8 && s.size() != 6) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::runtime_error("skeleton: bad colour \"" + s + "\"");
    auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
    return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
}

// Reads the shape of the segment that starts at this key. No curve, or a string other than
// "stepped", gives a linear segment; an array without exactly four entries throws, as does a
// boolean or an object.
Curve readCurve(const json& key) {
    Curve c;
    auto it = key.find("curve");
    if (it == key.end()) return c;
    if (it->is_string()) {
        if (*it == "stepped") c.kind = Curve::Kind::Stepped;
        return c;
    }
    if (it->is_number()) {  // 3.8: cx1 here, the rest beside it
        c.kind = Curve::Kind::Bezier;
        c.cx1 = it->get<float>();
        // The values used for absent handles match the defaults in Curve.
        c.cy1 = num(key, "c2", 0);
        c.cx2 = num(key, "c3", 1);
        c.cy2 = num(key, "c4", 1);
        return c;
    }
    if (it->is_array() && it->size() == 4) {  // up to 3.7
        c.kind = Curve::Kind::Bezier;
        c.cx1 = curveValue((*it)[0]);
        c.cy1 = curveValue((*it)[1]);
        c.cx2 = curveValue((*it)[2]);
        c.cy2 = curveValue((*it)[3]);
        return c;
    }
    throw std::runtime_error("skeleton: unsupported curve form");
}

RegionData readRegion(const std::string& key, const json& j, float scale) {
    std::string type = str(j, "type", "region");
    // Only plain image regions are supported; a mesh, for example, ends the whole read.
    if (type != "region") throw std::runtime_error("skeleton: attachment \"" + key + "\" is a " + type);
    RegionData r;
    // The name falls back to the attachment key and the path to the name, so key "arm" with
    // neither gives "arm" for both. Slots select by the key, while the name identifies the display
    // image within a slot.
    r.name = str(j, "name", key);
    r.path = str(j, "path", r.name);
    r.x = num(j, "x", 0) * scale;
    r.y = num(j, "y", 0) * scale;
    r.rotation = num(j, "rotation", 0);
    r.scaleX = num(j, "scaleX", 1);
    r.scaleY = num(j, "scaleY", 1);
    r.width = num(j, "width", 0) * scale;
    r.height = num(j, "height", 0) * scale;
    return r;
}

// Needs the slots read and d.skin sized to match, because it indexes the skin by slot.
void readSkin(SkeletonData& d, const json& slotsJson, float scale) {
    for (auto& [slotName, attachments] : slotsJson.items()) {
        int slot = d.findSlot(slotName);
        if (slot < 0) throw std::runtime_error("skeleton: skin names unknown slot \"" + slotName + "\"");
        for (auto& [key, att] : attachments.items()) d.skin[slot][key] = readRegion(key, att, scale);
    }
}

// Turns a list of moved slots into a full order, bottom to top. Moved slots claim their places
// first, then the others fill the gaps in their setup order. With four slots and slot 0 moved by
// 2, order[2] = 0, unchanged holds 1, 2, 3 and the result is 1, 2, 0, 3.
std::vector<int> drawOrderFrom(const SkeletonData& d, const json& offsets) {
    int n = static_cast<int>(d.slots.size());
    std::vector<int> order(n, -1), unchanged;
    int original = 0;
    for (auto& o : offsets) {
        int slot = d.findSlot(str(o, "slot"));
        if (slot < 0) throw std::runtime_error("skeleton: draw order names unknown slot");
        // Entries must follow the setup slot order. A slot listed twice or too late is already
        // behind original, so the walk reaches n and throws.
        while (original != slot) {
            if (original >= n) throw std::runtime_error("skeleton: draw order offsets out of order");
            unchanged.push_back(original++);
        }
        // original equals the slot's setup index here, so the offset counts from its setup place.
        // The clamp keeps the conversion to int in range.
        int at = original + static_cast<int>(std::clamp(num(o, "offset", 0), -1e6f, 1e6f));
        if (at < 0 || at >= n || order[at] != -1) throw std::runtime_error("skeleton: bad draw order offset");
        order[at] = original++;
    }
    while (original < n) unchanged.push_back(original++);
    // Filled from the top, taking from the back of unchanged, which holds exactly as many slots as
    // there are free places.
    for (int i = n - 1; i >= 0; --i)
        if (order[i] == -1) order[i] = unchanged.back(), unchanged.pop_back();
    return order;
}

// Needs the bones and slots in d, as timelines store their indices. The finished animation goes
// into d only at the end.
void readAnimation(SkeletonData& d, const std::string& name, const json& j, float scale) {
    Animation a;
    a.name = name;
    // The duration is the latest key time among the timelines that are kept; a skipped type such
    // as shear does not lengthen it.
    auto extend = [&](float t) { a.duration = std::max(a.duration, t); };
    if (auto it = j.find("bones"); it != j.end()) {
        for (auto& [boneName, timelines] : it->items()) {
            int bone = d.findBone(boneName);
            if (bone < 0) throw std::runtime_error("skeleton: animation names unknown bone \"" + boneName + "\"");
            for (auto& [type, keys] : timelines.items()) {
                BoneTimeline tl;
                tl.bone = bone;
                // def stands in for a missing x or y and mul converts lengths. A scale key with
                // only x keeps y at 1, and a translate x of 40 read at scale 0.5 becomes 20.
                float def = 0, mul = 1;
                if (type == "rotate") {
                    tl.type = BoneTimeline::Type::Rotate;
                } else if (type == "translate") {
                    tl.type = BoneTimeline::Type::Translate;
                    mul = scale;
                } else if (type == "scale") {
                    tl.type = BoneTimeline::Type::Scale;
                    def = 1;
                } else {
                    continue;  // shear and others: not read
                }
                for (auto& k : keys) {
                    Key key;
                    key.time = num(k, "time", 0);
                    if (tl.type == BoneTimeline::Type::Rotate) {
                        // Takes "angle" if it is there and otherwise "value", the two spellings of
                        // the rotation key.
                        key.v1 = num(k, "angle", num(k, "value", 0));
                    } else {
                        key.v1 = num(k, "x", def) * mul;
                        key.v2 = num(k, "y", def) * mul;
                    }
                    key.curve = readCurve(k);
                    extend(key.time);
                    tl.keys.push_back(key);
                }
                // An empty timeline would still make applyAnimation write the setup value over
                // what a lower track had set.
                if (!tl.keys.empty()) a.bones.push_back(std::move(tl));
            }
        }
    }
    if (auto it = j.find("slots"); it != j.end()) {
        for (auto& [slotName, timelines] : it->items()) {
            int slot = d.findSlot(slotName);
            if (slot < 0) throw std::runtime_error("skeleton: animation names unknown slot \"" + slotName + "\"");
            auto at = timelines.find("attachment");
            if (at == timelines.end()) continue;
            AttachmentTimeline tl;
            tl.slot = slot;
            for (auto& k : *at) {
                AttachmentKey key;
                key.time = num(k, "time", 0);
                auto n = k.find("name");
                // A null or missing name leaves key.name as nullopt, which hides the slot from
                // this time on.
                if (n != k.end() && n->is_string()) key.name = n->get<std::string>();
                extend(key.time);
                tl.keys.push_back(key);
            }
            a.attachments.push_back(std::move(tl));
        }
    }
    auto dr = j.find("drawOrder");
    if (dr == j.end()) dr = j.find("draworder");
    if (dr != j.end()) {
        for (auto& k : *dr) {
            DrawOrderKey key;
            key.time = num(k, "time", 0);
            // Without offsets the order stays empty, which playback reads as the setup order.
            if (auto o = k.find("offsets"); o != k.end()) key.order = drawOrderFrom(d, *o);
            extend(key.time);
            a.drawOrder.push_back(std::move(key));
        }
    }
    d.animations[name] = std::move(a);
}

}  // namespace

float Curve::apply(float t) const {
    if (kind == Kind::Linear) return t;
    // Zero progress holds the first key's value until the next key takes over.
    if (kind == Kind::Stepped) return 0;
    // Solve x(s) = t on the Bezier from (0,0) to (1,1), then read y(s). x(s) is monotonic for cx in 0..1.
    auto bez = [](float p1, float p2, float s) {
        float u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    float lo = 0, hi = 1, s = t;
    // Forty halvings narrow s beyond what a float can tell apart. With handles (0.25, 1) and
    // (0.25, 1), t = 0.3125 is met at s = 0.5 and the result is 0.875. The result may leave 0..1
    // when cy1 or cy2 does, which gives overshoot.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bez(cx1, cx2, s) < t) lo = s;
        else hi = s;
    }
    return bez(cy1, cy2, s);
}

// Linear search; the first of several equal names wins. While an export is being read it sees only
// the bones stored so far, and the parent check in readSkeleton depends on that.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the map and stays valid while the entry and its SkeletonData live;
// AnimationState keeps such pointers in its tracks.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

namespace {
SkeletonData readSkeleton(const json& j, float scale) {
    if (!j.is_object()) throw std::runtime_error("skeleton: not a JSON object");
    SkeletonData d;
    if (auto s = j.find("skeleton"); s != j.end()) {
        d.version = str(*s, "spine");
        d.imagesPath = str(*s, "images");
        d.x = num(*s, "x", 0) * scale;
        d.y = num(*s, "y", 0) * scale;
        d.width = num(*s, "width", 0) * scale;
        d.height = num(*s, "height", 0) * scale;
        d.fps = num(*s, "fps", 30);
    }
    for (const json& b : list(j, "bones")) {
        BoneData bd;
        bd.name = str(b, "name");
        if (std::string p = str(b, "parent"); !p.empty()) {
            // A parent listed later is not in d.bones yet and gives -1, so it throws. This ensures
            // the order that Skeleton::updateWorldTransform needs: one forward pass with parents
            // done first.
            bd.parent = d.findBone(p);
            if (bd.parent < 0) throw std::runtime_error("skeleton: bone \"" + bd.name + "\" before its parent");
        }
        bd.length = num(b, "length", 0) * scale;
        bd.x = num(b, "x", 0) * scale;
        bd.y = num(b, "y", 0) * scale;
        bd.rotation = num(b, "rotation", 0);
        bd.scaleX = num(b, "scaleX", 1);
        bd.scaleY = num(b, "scaleY", 1);
        bd.shearX = num(b, "shearX", 0);
        bd.shearY = num(b, "shearY", 0);
        // "inherit" is the other spelling of the key and counts only when "transform" gives no
        // string.
        bd.transform = transformMode(str(b, "transform", str(b, "inherit")));
        d.bones.push_back(std::move(bd));
    }
    if (d.bones.empty()) throw std::runtime_error("skeleton: no bones");
    for (const json& s : list(j, "slots")) {
        SlotData sd;
        sd.name = str(s, "name");
        sd.bone = d.findBone(str(s, "bone"));
        if (sd.bone < 0) throw std::runtime_error("skeleton: slot \"" + sd.name + "\" names an unknown bone");
        if (std::string c = str(s, "color"); !c.empty()) sd.color = hexColor(c);
        sd.attachment = str(s, "attachment");
        sd.blend = blendMode(str(s, "blend"));
        d.slots.push_back(std::move(sd));
    }
    // One entry per slot even when the export has no skins, because Skeleton::placeImages indexes
    // it by slot without a check.
    d.skin.resize(d.slots.size());
    if (auto sk = j.find("skins"); sk != j.end()) {
        // Skins come either as an array of named objects or as one object keyed by skin name. Just
        // the one called "default" is read.
        if (sk->is_array()) {
            for (auto& skin : *sk)
                if (str(skin, "name") == "default" && skin.contains("attachments")) readSkin(d, skin.at("attachments"), scale);
        } else if (sk->contains("default")) {
            readSkin(d, sk->at("default"), scale);
        }
    }
    if (auto an = j.find("animations"); an != j.end())
        for (auto& [name, anim] : an->items()) readAnimation(d, name, anim, scale);
    return d;
}

}  // namespace

SkeletonData parseSkeleton(const std::string& jsonText, float scale, const std::string& file) {
    PhaseTimer timer(FramePhase::Parse);
    std::string why;
    std::optional<json> j = parseJsonText(jsonText, &why);
    if (!j) throw std::runtime_error("skeleton: " + why);
    ReadContext context{file, {}};
    // tContext must not outlive the local context, so the previous pointer is put back on each way
    // out of the try block below.
    ReadContext* outer = tContext;
    tContext = &context;
    try {
        SkeletonData d = readSkeleton(*j, scale);
        tContext = outer;
        return d;
    } catch (const std::runtime_error&) {
        tContext = outer;
        throw;
    } catch (const std::exception& e) {
        // A value of an unexpected type deep inside: the export is not one this reader understands.
        tContext = outer;
        // The JSON library's exceptions do not derive from std::runtime_error, so they are
        // converted here to keep the promise in the header.
        throw std::runtime_error(std::string("skeleton: ") + e.what());
    }
}

// Passes the path on as the file name, so console lines about wrong types say which export they
// mean.
SkeletonData loadSkeleton(const std::string& filePath, float scale) {
    SmallFile f = readSmallFile(filePath, kMaxSkeletonBytes);
    if (!f.ok()) throw std::runtime_error("skeleton: cannot read " + filePath + " (" + f.why + ")");
    return parseSkeleton(f.content, scale, filePath);
}

}  // namespace eng::skel
