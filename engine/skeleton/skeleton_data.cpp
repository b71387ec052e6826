#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include "engine/skeleton/skeleton.h"

namespace eng::skel {
namespace {

using json = nlohmann::json;

float num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string str(const json& j, const char* key, const std::string& fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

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
    if (s.size() != 8 && s.size() != 6) throw std::runtime_error("skeleton: bad colour \"" + s + "\"");
    auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
    return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
}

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
        c.cy1 = num(key, "c2", 0);
        c.cx2 = num(key, "c3", 1);
        c.cy2 = num(key, "c4", 1);
        return c;
    }
    if (it->is_array() && it->size() == 4) {  // up to 3.7
        c.kind = Curve::Kind::Bezier;
        c.cx1 = (*it)[0].get<float>();
        c.cy1 = (*it)[1].get<float>();
        c.cx2 = (*it)[2].get<float>();
        c.cy2 = (*it)[3].get<float>();
        return c;
    }
    throw std::runtime_error("skeleton: unsupported curve form");
}

RegionData readRegion(const std::string& key, const json& j, float scale) {
    std::string type = str(j, "type", "region");
    if (type != "region") throw std::runtime_error("skeleton: attachment \"" + key + "\" is a " + type);
    RegionData r;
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

void readSkin(SkeletonData& d, const json& slotsJson, float scale) {
    for (auto& [slotName, attachments] : slotsJson.items()) {
        int slot = d.findSlot(slotName);
        if (slot < 0) throw std::runtime_error("skeleton: skin names unknown slot \"" + slotName + "\"");
        for (auto& [key, att] : attachments.items()) d.skin[slot][key] = readRegion(key, att, scale);
    }
}

std::vector<int> drawOrderFrom(const SkeletonData& d, const json& offsets) {
    int n = static_cast<int>(d.slots.size());
    std::vector<int> order(n, -1), unchanged;
    int original = 0;
    for (auto& o : offsets) {
        int slot = d.findSlot(str(o, "slot"));
        if (slot < 0) throw std::runtime_error("skeleton: draw order names unknown slot");
        while (original != slot) {
            if (original >= n) throw std::runtime_error("skeleton: draw order offsets out of order");
            unchanged.push_back(original++);
        }
        int at = original + static_cast<int>(num(o, "offset", 0));
        if (at < 0 || at >= n || order[at] != -1) throw std::runtime_error("skeleton: bad draw order offset");
        order[at] = original++;
    }
    while (original < n) unchanged.push_back(original++);
    for (int i = n - 1; i >= 0; --i)
        if (order[i] == -1) order[i] = unchanged.back(), unchanged.pop_back();
    return order;
}

void readAnimation(SkeletonData& d, const std::string& name, const json& j, float scale) {
    Animation a;
    a.name = name;
    auto extend = [&](float t) { a.duration = std::max(a.duration, t); };
    if (auto it = j.find("bones"); it != j.end()) {
        for (auto& [boneName, timelines] : it->items()) {
            int bone = d.findBone(boneName);
            if (bone < 0) throw std::runtime_error("skeleton: animation names unknown bone \"" + boneName + "\"");
            for (auto& [type, keys] : timelines.items()) {
                BoneTimeline tl;
                tl.bone = bone;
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
                        key.v1 = num(k, "angle", num(k, "value", 0));
                    } else {
                        key.v1 = num(k, "x", def) * mul;
                        key.v2 = num(k, "y", def) * mul;
                    }
                    key.curve = readCurve(k);
                    extend(key.time);
                    tl.keys.push_back(key);
                }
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
    if (kind == Kind::Stepped) return 0;
    // Solve x(s) = t on the Bezier from (0,0) to (1,1), then read y(s). x(s) is monotonic for cx in 0..1.
    auto bez = [](float p1, float p2, float s) {
        float u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (bez(cx1, cx2, s) < t) lo = s;
        else hi = s;
    }
    return bez(cy1, cy2, s);
}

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

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

SkeletonData parseSkeleton(const std::string& jsonText, float scale) {
    json j;
    try {
        j = json::parse(jsonText);
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string("skeleton: ") + e.what());
    }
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
    for (auto& b : j.value("bones", json::array())) {
        BoneData bd;
        bd.name = str(b, "name");
        if (std::string p = str(b, "parent"); !p.empty()) {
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
        bd.transform = transformMode(str(b, "transform", str(b, "inherit")));
        d.bones.push_back(std::move(bd));
    }
    if (d.bones.empty()) throw std::runtime_error("skeleton: no bones");
    for (auto& s : j.value("slots", json::array())) {
        SlotData sd;
        sd.name = str(s, "name");
        sd.bone = d.findBone(str(s, "bone"));
        if (sd.bone < 0) throw std::runtime_error("skeleton: slot \"" + sd.name + "\" names an unknown bone");
        if (std::string c = str(s, "color"); !c.empty()) sd.color = hexColor(c);
        sd.attachment = str(s, "attachment");
        sd.blend = blendMode(str(s, "blend"));
        d.slots.push_back(std::move(sd));
    }
    d.skin.resize(d.slots.size());
    if (auto sk = j.find("skins"); sk != j.end()) {
        if (sk->is_array()) {
            for (auto& skin : *sk)
                if (str(skin, "name") == "default" && skin.contains("attachments")) readSkin(d, skin["attachments"], scale);
        } else if (sk->contains("default")) {
            readSkin(d, (*sk)["default"], scale);
        }
    }
    if (auto an = j.find("animations"); an != j.end())
        for (auto& [name, anim] : an->items()) readAnimation(d, name, anim, scale);
    return d;
}

SkeletonData loadSkeleton(const std::string& filePath, float scale) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw std::runtime_error("skeleton: cannot read " + filePath);
    std::stringstream ss;
    ss << in.rdbuf();
    return parseSkeleton(ss.str(), scale);
}

}  // namespace eng::skel
