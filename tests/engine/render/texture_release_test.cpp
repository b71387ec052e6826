// The program frees the textures of a scene once it is destroyed: they are gone after the next frame, while
// what the live scene shows stays.
#include <gtest/gtest.h>

#include "engine/render/gl/gl_renderer.h"
#include "tests/engine/app/headless_app.h"

namespace eng {
namespace {

struct OneImage : Scene {
    explicit OneImage(std::string file) : file_(std::move(file)) {}
    void create() override { view().make<Image>(file_, 100, 100)->x = 240; }
    std::string file_;
};

TEST(TextureRelease, ADestroyedScenesTexturesGoAfterTheNextFrame) {
    test::HeadlessApp headless("release");
    App& app = headless.app;
    std::string error;
    ASSERT_TRUE(app.init(&error)) << error;
    auto& scenes = *app.engine.scenes;
    scenes.registerScene("a", [] { return std::make_unique<OneImage>("images/mainmenu/menusky.jpg"); });
    scenes.registerScene("b", [] { return std::make_unique<OneImage>("images/levels_gfx/level_1/ground.png"); });
    const std::string shot = (headless.dir() / "shot.png").string();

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

}  // namespace
}  // namespace eng
