/*
 * Loads the particle definitions listed here from the source tree's assets and runs each one for
 * ten simulated seconds. The first test wants a valid definition with a texture and a silent log;
 * the second wants particles soon after the start, then either an end without help or steady
 * emission until stop(). kSelfEndingBursts decides which of the two endings a name is held to, so
 * a new burst has to be entered in both lists.
 */
#include <set>

#include "tests/engine/particles/particles_rig.h"

namespace eng::test {
namespace {

const char* const kGameDefinitions[] = {
    "drops.json",       "strahl.json",       "waterdropps.json", "magicstick.json", "magicstick2.json",
    "foen2.json",       "glowtool.json",     "gloweffect.json",  "tirewash.json",   "starburst.json",
    "lab_smoke.json",   "dirtparticles2.json", "tropfen.json",   "ufo.json",        "carfumes.json",
    "carfumes2.json",   "carfumes3.json",    "carfumes4.json",   "sternchen.json",  "starglitter.json",
    "startouch.json",   "staremitter1.json", "staremitter2.json", "firebreath.json", "airbubbles.json",
    "bubblesplash.json", "wolke.json",
};
// Started and never stopped by the game: these must end by themselves.
const std::set<std::string> kSelfEndingBursts = {"starburst.json", "staremitter1.json", "staremitter2.json",
                                                 "startouch.json", "wolke.json",        "bubblesplash.json"};

TEST(GameDefinitions, EveryOneLoadsCleanlyWithItsTexture) {
    std::vector<std::string> console;
    log::setSink([&](const std::string& s) { console.push_back(s); });
    // The source folder: the same files the build copies into its asset folder.
    Random random(3);
    Particles particles(lookupInDirs({std::string(CARWASH_SOURCE_DIR) + "/assets"}), random);
    for (const char* name : kGameDefinitions) {
        SCOPED_TRACE(name);
        auto def = particles.definition(name);
        EXPECT_TRUE(def->ok()) << def->error;
        EXPECT_FALSE(def->textureAsset.empty());
        EXPECT_GT(def->maxParticles, 0);
    }
    // The sink refers to the local vector, so it is removed before the function returns.
    log::setSink(nullptr);
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(console.empty()) << console.front();
}

TEST(GameDefinitions, BurstsEndByThemselvesAndTheRestRunUntilStopped) {
    Random random(3);
    Group root;
    Particles particles(lookupInDirs({std::string(CARWASH_SOURCE_DIR) + "/assets"}), random);
    for (const char* name : kGameDefinitions) {
        SCOPED_TRACE(name);
        auto e = particles.newEmitter(root, name);
        e->x = 240;
        e->y = 160;
        run(*e, 300);
        EXPECT_GT(e->particleCount(), 0u) << "nothing shows soon after a start";
        // Makes ten seconds with the 300 ms above; a burst must have stopped and lost its last
        // particle by then.
        run(*e, 9700);
        if (kSelfEndingBursts.count(name)) {
            EXPECT_STREQ(e->stateName(), "stopped");
            EXPECT_EQ(e->particleCount(), 0u);
            // Each new start gives a new burst.
            e->start();
            run(*e, 300);
            EXPECT_GT(e->particleCount(), 0u);
        } else {
            EXPECT_STREQ(e->stateName(), "playing");
            EXPECT_GT(e->particleCount(), 0u);
            e->stop();
            // stop() ends births only, so this wait has to outlast the longest particle life among
            // the definitions.
            run(*e, 5000);
            EXPECT_EQ(e->particleCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace eng::test
