/*
 * Builds emitters for tests from JSON values, which go through the engine's own parser and end up
 * under the rig's root group. The free functions then step an emitter in frame-sized pieces and
 * copy out its particles for checking. A rig redirects the global log sink for as long as it
 * lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/group.h"
#include "engine/particles/emitter.h"

namespace eng::test {

// A scratch asset folder with a "particles/" subfolder, a console capture and a stage-less parent group.
struct ParticlesRig {
    std::filesystem::path dir;
    std::vector<std::string> console;
    // The fixed seed gives every rig the same starting state, so runs repeat.
    Random random{7};
    std::shared_ptr<Group> root = std::make_shared<Group>();

    ParticlesRig() {
        // current_test_info() is null outside a running test, so a rig must be created inside one.
        dir = std::filesystem::temp_directory_path() /
              ("particles-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "particles");
        log::setSink([this](const std::string& s) { console.push_back(s); });
    }
    ~ParticlesRig() {
        // The sink captures this rig, so it must be dropped before console is destroyed.
        log::setSink(nullptr);
        std::filesystem::remove_all(dir);
    }

    void write(const std::string& assetName, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(dir / assetName, std::ios::binary) << bytes;
    }
    AssetLookup lookup() const { return lookupInDirs({dir.string()}); }

    // A minimal gravity emitter that keeps particles still unless the test changes it.
    static nlohmann::json still() {
        return {{"maxParticles", 10},   {"particleLifespan", 1.0}, {"duration", -1.0},
                {"emitterType", 0},     {"startParticleSize", 8},  {"finishParticleSize", -1},
                {"startColorAlpha", 1}, {"finishColorAlpha", 1},   {"textureFileName", "dot.png"}};
    }
    static std::shared_ptr<const EmitterDef> def(const nlohmann::json& j) {
        return std::make_shared<EmitterDef>(parseEmitterDef(j.dump(), "test.json"));
    }
    std::shared_ptr<Emitter> emitter(const nlohmann::json& j) { return newEmitter(*root, def(j), random); }
};

inline std::vector<ParticleQuad> quads(const Emitter& e) {
    std::vector<ParticleQuad> out;
    e.forEachParticle([&](const ParticleQuad& q) { out.push_back(q); });
    return out;
}

// Steps like the frame loop does, 1000/60 ms at a time.
inline void run(Emitter& e, double ms) {
    const double step = 1000.0 / 60.0;
    // Part steps round up: 20 ms takes two steps. The tiny margin keeps rounding in the summed t
    // from adding an extra step at whole multiples.
    for (double t = 0; t + 1e-9 < ms; t += step) e.advance(step);
}

}  // namespace eng::test
