// The program frees the textures of a scene once it is destroyed: they are gone after the next frame, while
// what the live scene shows stays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"

namespace eng {
namespace {

struct OneImage : Scene {
    explicit OneImage(std::string file) : file_(std::move(file)) {}
    void create() override { view().make<Image>(file_, 100, 100)->x = 240; }
    std::string file_;
};

TEST(TextureRelease, ADestroyedScenesTexturesGoAfterTheNextFrame) {
    auto dir = std::filesystem::temp_directory_path() / ("cw_release_" + std::to_string(getpid()));
    log::setSink([](const std::string&) {});
    {
        Options o;
        o.script = "script";
        o.headless = true;
        o.assets = CARWASH_ASSET_DIR;
        o.dataDir = (dir / "data").string();
        App app(o);
        std::string error;
        ASSERT_TRUE(app.init(&error)) << error;
        auto& scenes = *app.engine.scenes;
        scenes.registerScene("a", [] { return std::make_unique<OneImage>("images/mainmenu/menusky.jpg"); });
        scenes.registerScene("b", [] { return std::make_unique<OneImage>("images/levels_gfx/level_1/ground.png"); });
        const std::string shot = (dir / "shot.png").string();

        scenes.gotoScene("a", 0);
        ASSERT_TRUE(app.screenshot(shot, &error)) << error;
        auto* gl = dynamic_cast<GlRenderer*>(app.renderer());
        ASSERT_NE(gl, nullptr);
        const size_t withA = gl->textureCount();

        scenes.gotoScene("b", 0);  // a is hidden, not yet destroyed: its texture stays cached
        ASSERT_TRUE(app.screenshot(shot, &error));
        const size_t withBoth = gl->textureCount();
        EXPECT_EQ(withBoth, withA + 1);

        scenes.removeHidden();
        ASSERT_TRUE(app.screenshot(shot, &error));
        EXPECT_EQ(gl->textureCount(), withBoth - 1);
        ASSERT_TRUE(app.screenshot(shot, &error));  // and the live scene still draws from its texture
        EXPECT_EQ(gl->textureCount(), withBoth - 1);
    }
    log::setSink(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
