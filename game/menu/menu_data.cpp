#include "game/menu/menu_data.h"

#include "game/shell/game.h"
#include "game/shell/images.h"
#include "game/shell/language_image.h"

namespace cw::mainmenu_load_data {
namespace {

struct SoundDef {
    const char* key;
    const char* file;
};
// Each sound has a channel of its own; see MainMenuScene for who plays what where.
constexpr SoundDef kSounds[] = {
    {"maintheme", "sounds/Orlin/MainTheme.mp3"},
    {"click", "sounds/Click.mp3"},
    {"carclick", "sounds/Orlin/select_02.mp3"},
    {"slide", "sounds/slide.wav"},
    {"plop", "sounds/Orlin/bubble_03.mp3"},
    {"plop2", "sounds/Orlin/bubble_04.mp3"},
    {"starsound", "sounds/Orlin/star_reward_01.mp3"},
    {"staronscreen", "sounds/Orlin/bubble_01.mp3"},
    {"starfly", "sounds/Orlin/star_01.mp3"},
};

MenuData::Arrow arrowButton(MenuData& d, eng::Group& gui, const std::string& side, float x, float y,
                            const std::string& mask) {
    auto b = imageAt(gui, "images/mainmenu/btn_" + side + ".png", 97, 97, x, y);
    b->name = side;
    // Only the arrow's own shape answers touches.
    b->setMask(mask);
    b->mask->xScale = b->mask->yScale = 0.5f;
    b->alpha = 0;
    d.gfx["btn_" + side] = b;
    return {b};
}

}  // namespace

std::string tileImage(int i, const std::string& language, eng::ImageSource* images) {
    return languageImage(images, "images/mainmenu/lvlimg_" + std::to_string(i), language);
}

float dotX(const Game& g, int i) { return g.layout.W / 2 + 8 + static_cast<float>(i - 7) * 19.2f; }
float dotY(const Game& g) { return g.layout.H - g.layout.soY - 16; }

void loadstuff(Game& g, MenuData& d, eng::Group& view, int /*musicon: the music ring lives in the settings panel*/) {
    const auto& L = g.layout;
    const float left = L.soX, right = L.W - L.soX, top = L.soY;
    const float bgW = 570 - 2 * L.soX, bgH = 360 - 2 * L.soY;

    d.var.levelmask = "images/mainmenu/levelmask.png";
    d.var.btn_left_mask = "images/mainmenu/mask_btn_left.png";
    d.var.btn_right_mask = "images/mainmenu/mask_btn_right.png";

    // Back to front. The sky, then (in the sky) the twinkling stars, the suns and the clouds, then the
    // landscape in front of them.
    d.gfx["bgsky"] = imageAt(view, "images/mainmenu/menusky.jpg", bgW, bgH, L.W / 2, L.H / 2);
    d.gfx["backgroundimg"] = imageAt(view, "images/mainmenu/menubackground.png", bgW, bgH, L.W / 2, L.H / 2);
    for (const char* name : {"bgsky", "backgroundimg"})
        g.pins.pin(d.get<eng::Image>(name), [&L](eng::Image& bg) {
            bg.width = 570 - 2 * L.soX;
            bg.height = 360 - 2 * L.soY;
        });

    // The tiles wait in the view, transparent, until the carousel takes them.
    for (int i = 1; i <= kTiles; ++i) {
        auto t = imageAt(view, tileImage(i, g.textlanguage, g.engine.stage.images()), kTileW, kTileH, L.W / 2, L.H * 0.4f);
        t->alpha = 0;
        d.levelimages.push_back(t);
        d.bonuslock.push_back(false);
    }

    auto gui = view.make<eng::Group>();
    d.groups["gui"] = gui;
    // gui, back to front: the butterflies stand behind the star icon.
    auto star = imageAt(*gui, "images/mainmenu/star_on.png", 22, 22, right - 4 - g.chromebookoffset, top + 2);
    star->anchorX = 1;
    star->anchorY = 0;
    star->alpha = 0;
    d.gfx["star"] = star;
    g.pins.pin(star, [&g](eng::Image& s) {
        s.x = g.layout.W - g.layout.soX - 4 - g.chromebookoffset;
        s.y = g.layout.soY + 2;
    });
    // The star burst sits between the star icon and the page dots.
    for (int i = 1; i <= kTiles; ++i) {
        auto off = imageAt(*gui, "images/mainmenu/slidepoint_off.png", 16, 16, dotX(g, i), dotY(g));
        auto on = imageAt(*gui, "images/mainmenu/slidepoint_on.png", 16, 16, dotX(g, i), dotY(g));
        off->alpha = on->alpha = 0;
        for (auto& dot : {off, on}) g.pins.pin(dot, [&g](eng::Image& o) { o.y = dotY(g); });
        d.slidepoint_off.push_back(off);
        d.slidepoint_on.push_back(on);
    }
    // Then the settings gear and its decoration, and the reward button, below the arrows.
    d.btn_left = arrowButton(d, *gui, "left", left + 48.5f, L.H * 0.42f, d.var.btn_left_mask);
    d.btn_right = arrowButton(d, *gui, "right", right - 48.5f, L.H * 0.42f, d.var.btn_right_mask);
    g.pins.pin(d.get<eng::Image>("btn_left"), [&L](eng::Image& b) { b.x = L.soX + 48.5f; });
    g.pins.pin(d.get<eng::Image>("btn_right"), [&L](eng::Image& b) { b.x = L.W - L.soX - 48.5f; });
    // Above the arrows: the how-to button, the help arrow, the hints and the how-to screen.

    auto settings = view.make<eng::Group>();
    settings->alpha = 0;
    settings->isVisible = false;
    d.groups["settings"] = settings;

    if (auto* audio = g.services.audio) {
        for (const auto& s : kSounds) d.sounds[s.key] = audio->load(s.file);
        for (int ch = 3; ch <= 31; ++ch) audio->setVolume(1, ch);
        audio->setVolume(0.3f, 6);
        audio->setVolume(0.4f, 12);
    }
}

}  // namespace cw::mainmenu_load_data
