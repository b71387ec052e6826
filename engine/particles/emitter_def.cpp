/*
 * Turns particle editor JSON into an EmitterDef that callers can hold even when loading fails.
 * loadEmitterDef builds the asset name, asks the cache, finds and reads the file, and hands the
 * text to parseEmitterDef, where fill writes checked values over the defaults. A bad value throws
 * Reject, which parseEmitterDef turns into the definition's error text. Only a definition without
 * an error goes on to resolveTexture, and the result, good or bad, is stored if a cache was given.
 */
#include "engine/particles/emitter_def.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/frame_phases.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/small_file.h"
#include "engine/media/asset_paths.h"
#include "engine/particles/embedded_image.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// The pool is allocated as it fills, but a corrupt count must not ask for gigabytes.
constexpr int kMaxPoolSize = 20000;
// Definitions with an embedded texture run to a few hundred kilobytes.
constexpr size_t kMaxDefinitionBytes = 8u << 20;

// Ties a JSON key to a function that returns the address of its field in a given definition. A
// null address means the value is checked but not stored.
struct FloatKey {
    const char* key;
    float* (*field)(EmitterDef&);
};

// The lambda captures nothing, so it converts to the plain function pointer in FloatKey. Using an
// expression also reaches nested members such as startColor.r, which a pointer to a member of
// EmitterDef could not.
#define CW_FIELD(expr) [](EmitterDef& d) -> float* { return &d.expr; }
const FloatKey kFloatKeys[] = {
    {"duration", CW_FIELD(durationSec)},
    {"particleLifespan", CW_FIELD(lifespanSec)},
    {"particleLifespanVariance", CW_FIELD(lifespanVariance)},
    {"angle", CW_FIELD(angleDeg)},
    {"angleVariance", CW_FIELD(angleVariance)},
    {"sourcePositionVariancex", CW_FIELD(sourceVarianceX)},
    {"sourcePositionVariancey", CW_FIELD(sourceVarianceY)},
    {"speed", CW_FIELD(speed)},
    {"speedVariance", CW_FIELD(speedVariance)},
    {"gravityx", CW_FIELD(gravityX)},
    {"gravityy", CW_FIELD(gravityY)},
    {"radialAcceleration", CW_FIELD(radialAccel)},
    {"radialAccelVariance", CW_FIELD(radialAccelVariance)},
    {"tangentialAcceleration", CW_FIELD(tangentialAccel)},
    {"tangentialAccelVariance", CW_FIELD(tangentialAccelVariance)},
    {"maxRadius", CW_FIELD(maxRadius)},
    {"maxRadiusVariance", CW_FIELD(maxRadiusVariance)},
    {"minRadius", CW_FIELD(minRadius)},
    {"minRadiusVariance", CW_FIELD(minRadiusVariance)},
    {"rotatePerSecond", CW_FIELD(rotatePerSecond)},
    {"rotatePerSecondVariance", CW_FIELD(rotatePerSecondVariance)},
    {"startParticleSize", CW_FIELD(startSize)},
    {"startParticleSizeVariance", CW_FIELD(startSizeVariance)},
    {"finishParticleSize", CW_FIELD(finishSize)},
    {"finishParticleSizeVariance", CW_FIELD(finishSizeVariance)},
    {"rotationStart", CW_FIELD(rotationStart)},
    {"rotationStartVariance", CW_FIELD(rotationStartVariance)},
    {"rotationEnd", CW_FIELD(rotationEnd)},
    {"rotationEndVariance", CW_FIELD(rotationEndVariance)},
    {"startColorRed", CW_FIELD(startColor.r)},
    {"startColorGreen", CW_FIELD(startColor.g)},
    {"startColorBlue", CW_FIELD(startColor.b)},
    {"startColorAlpha", CW_FIELD(startColor.a)},
    {"startColorVarianceRed", CW_FIELD(startColorVariance.r)},
    {"startColorVarianceGreen", CW_FIELD(startColorVariance.g)},
    {"startColorVarianceBlue", CW_FIELD(startColorVariance.b)},
    {"startColorVarianceAlpha", CW_FIELD(startColorVariance.a)},
    {"finishColorRed", CW_FIELD(finishColor.r)},
    {"finishColorGreen", CW_FIELD(finishColor.g)},
    {"finishColorBlue", CW_FIELD(finishColor.b)},
    {"finishColorAlpha", CW_FIELD(finishColor.a)},
    {"finishColorVarianceRed", CW_FIELD(finishColorVariance.r)},
    {"finishColorVarianceGreen", CW_FIELD(finishColorVariance.g)},
    {"finishColorVarianceBlue", CW_FIELD(finishColorVariance.b)},
    {"finishColorVarianceAlpha", CW_FIELD(finishColorVariance.a)},
    // The editor's own origin: read for type checking, never used for placement.
    {"sourcePositionx", [](EmitterDef&) -> float* { return nullptr; }},
    {"sourcePositiony", [](EmitterDef&) -> float* { return nullptr; }},
};
#undef CW_FIELD

// Without these there is nothing sensible to emit; every editor writes them.
const char* const kRequired[] = {"maxParticles", "particleLifespan", "duration", "emitterType", "startParticleSize"};

// The files name blend factors by their GL numbers: 0, 1 and 768 (source colour) to 775.
std::optional<BlendFactor> blendFactorOf(double n) {
    // Indexed by the GL number minus 768, so the order must follow the numbers: 770 gives index 2,
    // SrcAlpha.
    static constexpr BlendFactor kFrom768[] = {BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
                                               BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
                                               BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
                                               BlendFactor::DstColor, BlendFactor::OneMinusDstColor};
    // Fractions are turned away first, because the cast below would truncate 770.5 to 770 and
    // accept it.
    if (n != std::floor(n)) return std::nullopt;
    if (n == 0) return BlendFactor::Zero;
    if (n == 1) return BlendFactor::One;
    if (n >= 768 && n <= 775) return kFrom768[static_cast<int>(n) - 768];
    return std::nullopt;
}

// Thrown by the readers below to abandon a definition. It does not derive from std::exception, so
// parseEmitterDef needs a separate catch for it.
struct Reject {
    std::string why;
};

// The key must exist, since at() throws the JSON library's own exception otherwise; fill checks
// for presence before calling.
double number(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_number()) throw Reject{"key \"" + std::string(key) + "\" is not a number"};
    double d = v.get<double>();
    // Most callers' values end up as float, so a finite double such as 1e39 is refused here rather
    // than narrowed out of range.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw Reject{"key \"" + std::string(key) + "\" is out of range"};
    return d;
}

std::string text(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_string()) throw Reject{"key \"" + std::string(key) + "\" is not a string"};
    return v.get<std::string>();
}

// Writes straight into d as it goes, so a Reject part of the way through leaves d half filled; the
// caller has to discard it.
void fill(EmitterDef& d, const Json& j) {
    if (!j.is_object()) throw Reject{"not a JSON object"};
    for (const char* k : kRequired)
        if (!j.contains(k)) throw Reject{"missing key \"" + std::string(k) + "\""};
    for (const FloatKey& k : kFloatKeys) {
        // An absent optional key leaves the default from EmitterDef in place.
        if (!j.contains(k.key)) continue;
        double v = number(j, k.key);
        if (float* f = k.field(d)) *f = static_cast<float>(v);
    }
    double maxP = number(j, "maxParticles");
    // The range is tested on the double, before the cast to int. A fraction within range is
    // truncated, so 2.7 gives a pool of 2.
    if (maxP < 0 || maxP > kMaxPoolSize) throw Reject{"maxParticles out of range 0.." + std::to_string(kMaxPoolSize)};
    d.maxParticles = static_cast<int>(maxP);
    double type = number(j, "emitterType");
    if (type != 0 && type != 1) throw Reject{"emitterType must be 0 (gravity) or 1 (radial)"};
    d.emitterType = type == 0 ? EmitterDef::Type::Gravity : EmitterDef::Type::Radial;
    // Each pair carries a pointer to its target field, so copying the pair into the loop variables
    // still writes to d.
    for (auto [key, out] : {std::pair{"blendFuncSource", &d.blendSrc}, {"blendFuncDestination", &d.blendDst}}) {
        if (!j.contains(key)) continue;
        auto f = blendFactorOf(number(j, key));
        if (!f) throw Reject{"key \"" + std::string(key) + "\" is not a GL blend factor"};
        *out = *f;
    }
    if (j.contains("yCoordFlipped")) {
        const Json& v = j.at("yCoordFlipped");
        // Either a JSON boolean or a number is accepted. Among numbers only 1 means flipped, so 0
        // and -1 both leave it off; a string is rejected by number().
        if (v.is_boolean()) d.yCoordFlipped = v.get<bool>();
        else d.yCoordFlipped = number(j, "yCoordFlipped") == 1;
    }
    if (j.contains("textureFileName")) d.textureFileName = text(j, "textureFileName");
    if (j.contains("textureImageData")) d.textureImageData = text(j, "textureImageData");
    if (j.contains("configName")) d.configName = text(j, "configName");
    // A negative life is treated as zero rather than rejected; emissionRate has its own floor for
    // that case.
    if (d.lifespanSec < 0) d.lifespanSec = 0;
}

// Keeps the trailing slash so that a file name can be appended directly: "particles/drops.json"
// gives "particles/", and a name without a folder gives an empty string.
std::string folderOf(const std::string& assetName) {
    auto slash = assetName.rfind('/');
    return slash == std::string::npos ? std::string() : assetName.substr(0, slash + 1);
}

// Finds the texture: next to the definition, then as an asset path, then the embedded image.
void resolveTexture(EmitterDef& d, const AssetLookup& lookup) {
    if (!d.textureFileName.empty()) {
        for (const std::string& cand : {folderOf(d.file) + d.textureFileName, d.textureFileName}) {
            // An empty std::function throws when called, so it is tested before use.
            if (lookup && lookup(cand)) {
                d.textureAsset = cand;
                return;
            }
        }
    }
    if (!d.textureImageData.empty()) {
        std::string why;
        d.texturePixels = decodeEmbeddedImage(d.textureImageData, &why);
        if (d.texturePixels) {
            d.textureImageData.clear();  // the pixels are what is used from here on
            return;
        }
        // Returning after this message keeps it to one warning, even if the named texture file was
        // not found either.
        log::line("particles: " + d.file + ": embedded texture unreadable (" + why + "); drawing plain squares");
        return;
    }
    if (!d.textureFileName.empty())
        log::line("particles: " + d.file + ": texture \"" + d.textureFileName + "\" not found; drawing plain squares");
}

}  // namespace

// The rate that replaces a full pool once per lifespan: 200 particles living 2 s give 100 per
// second. With a life of 0 the divisor becomes 1/60, giving 12000 per second.
float EmitterDef::emissionRate() const {
    if (maxParticles <= 0) return 0;
    // A zero life would mean an infinite rate: refill the pool within one 60 Hz frame at most.
    return static_cast<float>(maxParticles) / std::max(lifespanSec, 1.0f / 60.0f);
}

// The folder list is moved into the returned function, which therefore owns it and can outlive the
// caller's copy.
AssetLookup lookupInDirs(std::vector<std::string> dirs) {
    return [dirs = std::move(dirs)](const std::string& name) -> std::optional<std::string> {
        if (!AssetPaths::isAssetName(name)) return std::nullopt;
        for (const std::string& dir : dirs) {
            std::filesystem::path p = std::filesystem::path(dir) / name;
            std::error_code ec;
            // The error_code overload returns false instead of throwing on a file system error, so
            // the search goes on to the next folder.
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
        return std::nullopt;
    };
}

EmitterDef parseEmitterDef(const std::string& text, const std::string& file) {
    EmitterDef d;
    d.file = file;
    try {
        std::string why;
        std::optional<Json> j = parseJsonText(text, &why);
        if (!j) throw Reject{why};
        fill(d, *j);
    } catch (const Reject& r) {
        // Starting again from defaults drops whatever fill had already written and brings
        // maxParticles back to 0, so emissionRate is 0 too. The file name is wiped as well and has
        // to be set again.
        d = EmitterDef{};
        d.file = file;
        d.error = r.why;
    } catch (const std::exception& e) {
        d = EmitterDef{};
        d.file = file;
        d.error = std::string("not valid JSON (") + e.what() + ")";
    }
    return d;
}

// Null means the name has not been stored. A definition that failed to load is a non-null entry
// with its error set.
std::shared_ptr<const EmitterDef> EmitterDefCache::find(const std::string& assetName) const {
    auto it = defs_.find(assetName);
    return it == defs_.end() ? nullptr : it->second;
}

// Replaces an existing entry; anyone still holding the old definition keeps it alive through their
// shared pointer.
void EmitterDefCache::put(const std::string& assetName, std::shared_ptr<const EmitterDef> def) {
    defs_[assetName] = std::move(def);
}

std::string emitterAssetName(const std::string& name) {
    return name.find('/') == std::string::npos ? "particles/" + name : name;
}

std::shared_ptr<const EmitterDef> loadEmitterDef(const std::string& name, const AssetLookup& lookup,
                                                 EmitterDefCache* cache) {
    // The full name is the cache key, so "drops.json" and "particles/drops.json" share one entry.
    const std::string asset = emitterAssetName(name);
    // A stored failure is returned as well, which stops the file from being read and logged again.
    // Without a cache, every call repeats both.
    if (cache)
        if (auto hit = cache->find(asset)) return hit;

    // Started after the cache check, so hits stay out of the timed phase.
    PhaseTimer timer(FramePhase::Parse);
    auto def = std::make_shared<EmitterDef>();
    std::optional<std::string> path = lookup ? lookup(asset) : std::nullopt;
    SmallFile f;
    if (path) f = readSmallFile(*path, kMaxDefinitionBytes);
    // With no path, f was never filled, so the path is tested first. A file that disappears
    // between lookup and reading gets the same message.
    if (!path || f.status == SmallFile::Status::Missing) {
        def->file = asset;
        def->error = "file not found";
    } else if (!f.ok()) {
        def->file = asset;
        def->error = "unreadable (" + f.why + ")";
    } else {
        *def = parseEmitterDef(f.content, asset);
    }
    // Fills in the texture fields, so it has to run before the definition is shared as const
    // through the cache.
    if (def->ok()) resolveTexture(*def, lookup);
    else log::line("particles: " + asset + ": " + def->error + "; the emitter emits nothing");
    if (cache) cache->put(asset, def);
    return def;
}

}  // namespace eng
