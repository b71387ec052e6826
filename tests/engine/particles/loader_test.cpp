/*
 * Feeds the definition loader good, broken, escaping and random input and checks both its answer
 * and what it logs. Some tests call parseEmitterDef() on text alone, others loadEmitterDef() on
 * files in the rig's folder, and others go through Particles, which adds the cache. The rule
 * throughout is that bad input gives a definition with an error and an emitter that stays empty,
 * while a missing texture costs only a warning. Log lines are counted, since each problem is to be
 * reported once.
 */
#include <random>

#include "engine/media/asset_paths.h"
#include "tests/engine/particles/particles_rig.h"

namespace eng::test {
namespace {

struct BrokenCase {
    const char* label;
    // A std::string and not a C string, because one case has a zero byte in the middle.
    std::string bytes;
    const char* reason;  // part of the console line
};

// Starts from a definition that loads, so the erased key is the only thing wrong and the reason
// logged must be about it.
std::string withoutKey(const char* key) {
    auto j = ParticlesRig::still();
    j.erase(key);
    return j.dump();
}
// Takes any JSON value, so a key can be given the wrong type as well as a number out of range.
std::string withKey(const char* key, nlohmann::json v) {
    auto j = ParticlesRig::still();
    j[key] = std::move(v);
    return j.dump();
}

TEST(EmitterLoader, BrokenDefinitionsGiveOneLineAndAnEmitterThatEmitsNothing) {
    const std::string good = ParticlesRig::still().dump();
    const std::vector<BrokenCase> cases = {
        {"missing key", withoutKey("maxParticles"), "missing key \"maxParticles\""},
        {"missing life", withoutKey("particleLifespan"), "particleLifespan"},
        {"string for a number", withKey("speed", "fast"), "\"speed\" is not a number"},
        {"number for a texture name", withKey("textureFileName", 3), "\"textureFileName\" is not a string"},
        {"array for a colour", withKey("startColorRed", nlohmann::json::array({1, 0})), "startColorRed"},
        {"unknown emitter type", withKey("emitterType", 2), "emitterType"},
        {"unknown blend factor", withKey("blendFuncSource", 12345), "blendFuncSource"},
        {"pool too large", withKey("maxParticles", 1e12), "maxParticles"},
        {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"random bytes", std::string("\x89\x01\xff\x00garbage\x7f\x10", 14), "not valid JSON"},
        {"array at the top", "[1, 2, 3]", "not a JSON object"},
        {"empty file", "", "not valid JSON"},
        {"hostile nesting", R"({"maxParticles": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ParticlesRig rig;
        rig.write("particles/broken.json", c.bytes);
        Particles particles(rig.lookup(), rig.random);
        auto e = particles.newEmitter(*rig.root, "broken.json");
        ASSERT_EQ(rig.console.size(), 1u);
        EXPECT_NE(rig.console[0].find("particles/broken.json"), std::string::npos) << rig.console[0];
        EXPECT_NE(rig.console[0].find(c.reason), std::string::npos) << rig.console[0];
        EXPECT_FALSE(e->def().ok());
        // Even an explicit start must not wake an emitter whose definition is broken.
        e->start();
        run(*e, 2000);
        EXPECT_EQ(e->particleCount(), 0u);
        // The cache answers a second request without a second report.
        particles.newEmitter(*rig.root, "particles/broken.json");
        // The first request said "broken.json" and the second "particles/broken.json"; one line in
        // all means that both spellings reach the same cache entry.
        EXPECT_EQ(rig.console.size(), 1u);
    }
}

TEST(EmitterLoader, MissingFileIsReportedOnceByName) {
    ParticlesRig rig;
    Particles particles(rig.lookup(), rig.random);
    auto e = particles.newEmitter(*rig.root, "nothere.json");
    particles.newEmitter(*rig.root, "nothere.json");
    ASSERT_EQ(rig.console.size(), 1u);
    // The name was asked for without its folder, but the line gives the path that was looked up.
    EXPECT_NE(rig.console[0].find("particles/nothere.json"), std::string::npos);
    run(*e, 1000);
    EXPECT_EQ(e->particleCount(), 0u);
}

TEST(EmitterLoader, LeftOutKeysTakeTheirDefaultsAndKnownKeysLand) {
    auto j = ParticlesRig::still();
    j["gravityy"] = -12.5;
    // A JSON boolean is accepted here, while the emitter tests write the same key as 0 or 1.
    j["yCoordFlipped"] = true;
    j["blendFuncDestination"] = 1;
    j["minRadius"] = -1;
    j["startColorVarianceGreen"] = 0.25;
    // Parses the text directly; no file called x.json is written or needed.
    EmitterDef d = parseEmitterDef(j.dump(), "x.json");
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_FLOAT_EQ(d.gravityY, -12.5f);
    EXPECT_TRUE(d.yCoordFlipped);
    EXPECT_EQ(d.blendSrc, BlendFactor::SrcAlpha);
    EXPECT_EQ(d.blendDst, BlendFactor::One);
    EXPECT_FLOAT_EQ(d.minRadius, -1);
    EXPECT_FLOAT_EQ(d.startColorVariance.g, 0.25f);
    // Not in the file: the documented defaults.
    EXPECT_FLOAT_EQ(d.speed, 0);
    EXPECT_FLOAT_EQ(d.rotationEnd, 0);
    EXPECT_FLOAT_EQ(d.startColor.r, 1);
}

// A 2 x 2 PNG (red, green / blue, half-transparent white), compressed two ways and base64-encoded.
constexpr const char* kGzipPng =
    "H4sIAAAAAAACA+sM8HPn5ZLiYmBg4PX0cAkC0kwgzMEGJIu28aoAKWFPF8eQilvJP84f+CDP02jCYcLA4OnJWTEnUHwSUJrB09XPZZ1TQhMA5CA4Q0wA"
    "AAA=";
constexpr const char* kZlibPng =
    "eJzrDPBz5+WS4mJgYOD19HAJAtJMIMzBBiSLtvGqAClhTxfHkIpbyT/OH/ggz9NowmHCwODpyVkxJ1B8ElCawdPVz2WdU0ITAC0aEWE=";

TEST(EmitterLoader, EmbeddedImageIsUsedWhenTheTextureFileIsMissing) {
    for (const char* data : {kGzipPng, kZlibPng}) {
        ParticlesRig rig;
        auto j = ParticlesRig::still();
        j["textureFileName"] = "absent.png";
        j["textureImageData"] = data;
        rig.write("particles/embedded.json", j.dump());
        auto def = loadEmitterDef("embedded.json", rig.lookup());
        EXPECT_TRUE(rig.console.empty()) << rig.console.front();
        ASSERT_TRUE(def->texturePixels);
        ASSERT_EQ(def->texturePixels->width, 2);
        ASSERT_EQ(def->texturePixels->height, 2);
        const auto& px = def->texturePixels->rgba;
        EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
        // Byte 15 is the alpha of the fourth pixel, the half-transparent one. The value 128 shows
        // that the pixels are kept with their alpha after unpacking.
        EXPECT_EQ(px[12 + 3], 128);
        // The picture comes from the definition itself, so no asset name may be left that would
        // send the renderer to a missing file.
        EXPECT_TRUE(def->textureAsset.empty());
    }
}

TEST(EmitterLoader, TextureFileBesideTheDefinitionWinsAndMissingOnesWarn) {
    ParticlesRig rig;
    rig.write("particles/dot.png", "png bytes are not read by the loader");
    rig.write("particles/a.json", ParticlesRig::still().dump());
    auto j = ParticlesRig::still();
    j["textureFileName"] = "gone.png";
    rig.write("particles/b.json", j.dump());
    // c.json has two faults, a missing file and unusable embedded data, yet it must give one line
    // like b.json.
    j["textureImageData"] = "@@not base64@@";
    rig.write("particles/c.json", j.dump());

    EXPECT_EQ(loadEmitterDef("a.json", rig.lookup())->textureAsset, "particles/dot.png");
    EXPECT_TRUE(rig.console.empty());
    auto b = loadEmitterDef("b.json", rig.lookup());
    auto c = loadEmitterDef("c.json", rig.lookup());
    // Still valid emitters (plain squares), each reported once by name.
    EXPECT_TRUE(b->ok());
    EXPECT_TRUE(c->ok());
    ASSERT_EQ(rig.console.size(), 2u);
    EXPECT_NE(rig.console[0].find("particles/b.json"), std::string::npos);
    EXPECT_NE(rig.console[1].find("particles/c.json"), std::string::npos);
}

// A texture name is looked up under the asset folders only: one that climbs out of them, or an absolute
// one, is not found there (plain squares and a warning), even though the file exists.
TEST(EmitterLoader, TextureNamesDoNotLeaveTheAssetFolders) {
    ParticlesRig rig;
    // The file lies beside the rig's folder and carries that folder's name, so tests with
    // different rig folders do not share it.
    const auto outside = rig.dir.parent_path() / ("outside-" + rig.dir.filename().string() + ".png");
    std::ofstream(outside) << "not ours";
    // The first name climbs from particles/ past the rig's folder, the second climbs towards the
    // top of the file system before an absolute path, and the third is the absolute path alone.
    const std::string names[] = {"../../" + outside.filename().string(), "../../../../../../.." + outside.string(),
                                 outside.string()};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        rig.console.clear();
        auto j = ParticlesRig::still();
        j["textureFileName"] = name;
        rig.write("particles/climb.json", j.dump());
        // The same names go through the rig's own lookup and through AssetPaths, so the loader
        // must give the same answer with either.
        for (const AssetLookup& lookup :
             {rig.lookup(), AssetLookup([paths = AssetPaths({rig.dir.string()})](const std::string& n) {
                  return paths.find(n);
              })}) {
            auto def = loadEmitterDef("climb.json", lookup);
            EXPECT_TRUE(def->ok());
            EXPECT_TRUE(def->textureAsset.empty()) << def->textureAsset;
        }
        // One line from each of the two lookups.
        ASSERT_EQ(rig.console.size(), 2u);
        EXPECT_NE(rig.console[0].find("not found"), std::string::npos) << rig.console[0];
    }
    std::filesystem::remove(outside);
}

// Mutated and random inputs: the loader must answer with a definition or a reason, never crash or hang, and
// whatever it accepts must simulate safely.
TEST(EmitterLoader, FuzzedDefinitionsNeverCrash) {
    // Turns on radial mode, variance and an embedded image, so that mutations can also hit the
    // code behind those keys.
    auto base = ParticlesRig::still();
    base["speed"] = 50;
    base["angleVariance"] = 180;
    base["emitterType"] = 1;
    base["maxRadius"] = 20;
    base["textureImageData"] = kGzipPng;
    const std::string seed = base.dump();
    // A fixed seed makes the run repeatable: a failure at some i comes back at the same i.
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    int accepted = 0, rejected = 0;
    ParticlesRig rig;
    for (int i = 0; i < 3000; ++i) {
        std::string s = seed;
        switch (i % 4) {
            case 0:  // flip some bytes
                for (int k = 0; k < 1 + i % 5; ++k) s[gen() % s.size()] = static_cast<char>(byte(gen));
                break;
            case 1:  // truncate
                // The new length is always below the old one, so at least the closing brace is
                // lost.
                s.resize(gen() % s.size());
                break;
            case 2:  // replace a digit run with a wild number
                // speed was set to 50 above, so find() has a match; replace() would throw without
                // one. Up to ten digits with an exponent up to 59 go well past the largest float,
                // about 3.4e38.
                s.replace(s.find("50"), 2, std::to_string(static_cast<int>(gen())) + "e" + std::to_string(gen() % 60));
                break;
            default:  // random bytes
                // Lengths run from 0 to 199, so empty input can occur as well.
                s.assign(gen() % 200, '\0');
                for (char& c : s) c = static_cast<char>(byte(gen));
        }
        EmitterDef d = parseEmitterDef(s, "fuzz.json");
        if (!d.ok()) {
            ++rejected;
            // A rejected definition must have an empty pool, so an emitter built on it has no room
            // for a particle.
            EXPECT_EQ(d.maxParticles, 0);
            continue;
        }
        ++accepted;
        Emitter e(std::make_shared<EmitterDef>(d), static_cast<uint64_t>(i));
        run(e, 100);
        // Mutated numbers may be odd but still accepted; the pool limit has to hold for them too.
        EXPECT_LE(e.particleCount(), static_cast<size_t>(d.maxParticles));
    }
    // If all inputs ended on one side, the loop would have tested only half of what it is for.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(rejected, 0);
}

}  // namespace
}  // namespace eng::test
