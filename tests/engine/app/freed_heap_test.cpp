// A destroyed scene's heap goes back to the system: its blocks lie between blocks that live on, which keeps
// the allocator from shrinking its heap, and without a trim their pages stayed resident trip after trip.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/app/frame_times.h"
#include "tests/engine/app/headless_app.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CARWASH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CARWASH_ASAN 1
#endif

namespace eng {
namespace {

using Blocks = std::vector<std::unique_ptr<char[]>>;

// Fills the heap with written blocks small enough to come from the heap (not one mapping each); after each,
// a small block that the test keeps, as the scenes that stay keep theirs.
struct Hoard : Scene {
    explicit Hoard(Blocks& kept) : kept_(kept) {}
    void create() override {
        for (int i = 0; i < 384; ++i) {
            blocks_.push_back(std::make_unique<char[]>(kBlock));
            std::memset(blocks_.back().get(), 1, kBlock);
            kept_.push_back(std::make_unique<char[]>(64));
        }
    }
    static constexpr size_t kBlock = 64 * 1024;
    Blocks& kept_;
    Blocks blocks_;
};

double anonMb() { return resident().anonKb / 1024.0; }

TEST(FreedHeap, ADestroyedScenesHeapIsNoLongerResidentAfterTheNextStep) {
#if defined(CARWASH_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in quarantine";
#endif
    test::HeadlessApp headless("freed_heap");
    App& app = headless.app;
    std::string error;
    ASSERT_TRUE(app.init(&error)) << error;
    Blocks kept;
    auto& scenes = *app.engine.scenes;
    scenes.registerScene("hoard", [&kept] { return std::make_unique<Hoard>(kept); });
    scenes.registerScene("empty", [] { return std::make_unique<Scene>(); });
    scenes.gotoScene("hoard", 0);
    scenes.gotoScene("empty", 0);
    ASSERT_EQ(app.runScript(parseScript("50 quit\n").events), 0);

    const double alive = anonMb();
    scenes.removeHidden();
    const double freedNotReturned = anonMb();
    ASSERT_EQ(app.runScript(parseScript("50 quit\n").events), 0);
    const double after = anonMb();
    // 24 MB were written; the kept blocks hold at most a page in each 64 kB gap.
    EXPECT_GT(freedNotReturned - after, 20.0) << "alive " << alive << " MB, freed " << freedNotReturned
                                              << " MB, after the step " << after << " MB";
    // The blocks that stay are still there to use.
    for (auto& k : kept) std::memset(k.get(), 2, 64);
}

}  // namespace
}  // namespace eng
