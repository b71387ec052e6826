#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/types.h"

namespace eng {

// One emitter definition in the flat-key format of common particle editors. Every per-particle value is
// `base + variance * r`, r uniform in [-1, 1]. Units: seconds, degrees, content units, colours 0..1.
// The defaults are what a key that is left out means.
struct EmitterDef {
    enum class Type { Gravity = 0, Radial = 1 };

    std::string file;        // asset name it came from ("particles/drops.json")
    std::string configName;  // informational
    std::string error;       // why it was rejected; empty when it loaded

    Type emitterType = Type::Gravity;
    int maxParticles = 0;           // pool size; 0 emits nothing
    float durationSec = -1;         // -1: emits until stopped
    float lifespanSec = 1, lifespanVariance = 0;

    float angleDeg = 0, angleVariance = 0;        // 90 points down the screen (unless yCoordFlipped)
    float sourceVarianceX = 0, sourceVarianceY = 0;  // half-extents of the spawn box
    bool yCoordFlipped = false;                   // mirrors y: angle 90 points up

    // Gravity mode.
    float speed = 0, speedVariance = 0;              // units per second
    float gravityX = 0, gravityY = 0;                // units per second squared
    float radialAccel = 0, radialAccelVariance = 0;  // positive pushes away from the origin
    float tangentialAccel = 0, tangentialAccelVariance = 0;

    // Radial mode.
    float maxRadius = 0, maxRadiusVariance = 0;  // start radius
    float minRadius = 0, minRadiusVariance = 0;  // end radius; -1: the start radius
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1: the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;

    Color startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};

    // SrcAlpha over One adds the particles onto what is drawn.
    BlendFactor blendSrc = BlendFactor::SrcAlpha, blendDst = BlendFactor::OneMinusSrcAlpha;

    std::string textureFileName;  // as written in the file
    std::string textureImageData; // base64 of a gzip/zlib-compressed image, used when the file is missing
    // Resolved at load time: the texture's asset name, or its decoded pixels when it was embedded.
    std::string textureAsset;
    PixelsPtr texturePixels;

    bool ok() const { return error.empty(); }
    // Particles per second while emitting.
    float emissionRate() const;
};

// Full path of an asset ("particles/drops.json"), or nullopt if no asset folder has it.
using AssetLookup = std::function<std::optional<std::string>(const std::string& assetName)>;
// Looks in each folder in turn (the first holding the file wins).
AssetLookup lookupInDirs(std::vector<std::string> dirs);

// Parses a definition from text; `file` names it in messages. A broken definition comes back with
// `error` set and maxParticles 0; nothing is logged here.
EmitterDef parseEmitterDef(const std::string& text, const std::string& file);

// Definitions already read, by asset name; each file is read and reported once.
class EmitterDefCache {
public:
    std::shared_ptr<const EmitterDef> find(const std::string& assetName) const;
    void put(const std::string& assetName, std::shared_ptr<const EmitterDef> def);
    size_t size() const { return defs_.size(); }

private:
    std::map<std::string, std::shared_ptr<const EmitterDef>> defs_;
};

// "drops.json" -> "particles/drops.json"; a name with a folder stays as it is.
std::string emitterAssetName(const std::string& name);

// Reads a definition by name through the lookup. Never null and never throws: a missing or broken file
// gives one console line naming it and a definition that emits nothing. A missing texture is a warning
// and leaves untextured squares.
std::shared_ptr<const EmitterDef> loadEmitterDef(const std::string& name, const AssetLookup& lookup,
                                                 EmitterDefCache* cache = nullptr);

}  // namespace eng
