#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"

namespace eng {
class ImageSource;
}

namespace cw {

class Game;

// The menu's objects, built by `loadstuff` into named tables. The scene's destroy disposes them.
// Objects are owned by the view; the tables hold weak references.
struct MenuData {
    std::map<std::string, eng::Ref<eng::DisplayObject>> gfx;
    // "gui" (the interface layer), "settings" (the settings panel), "cloud1" to "cloud4".
    std::map<std::string, eng::Ref<eng::Group>> groups;
    std::map<std::string, std::shared_ptr<eng::ImageSheet>> sheets;
    std::map<std::string, eng::SoundId> sounds;
    // The channel each play landed on, kept for stopping.
    std::map<std::string, int> soundplay;
    struct Var {
        std::string levelmask, btn_left_mask, btn_right_mask;
        std::vector<eng::Ref<eng::Image>> skystars;
    } var;
    // The 13 carousel tiles, and beside them whether each waits for its bonus star.
    std::vector<eng::Ref<eng::Image>> levelimages;
    std::vector<bool> bonuslock;
    // The page arrows (also in gfx): greyed out and inactive at either end of the carousel.
    struct Arrow {
        eng::Ref<eng::Image> image;
        bool isactive = true;
    };
    Arrow btn_left, btn_right;
    // The bonus star (in gfx) while a bubble carries it: index is that bubble's number.
    struct BonusStar {
        bool isActive = false;
        int index = 0;
    } bonusstar;
    std::vector<eng::Ref<eng::Image>> slidepoint_on, slidepoint_off;
    std::vector<eng::Ref<eng::DisplayObject>> bubbles, bubblegroups, bubbleparticles;

    template <class T = eng::DisplayObject>
    std::shared_ptr<T> get(const std::string& name) const {
        auto it = gfx.find(name);
        if (it == gfx.end()) return nullptr;
        return std::static_pointer_cast<T>(it->second.lock());
    }
    eng::Group* group(const std::string& name) const {
        auto it = groups.find(name);
        return it == groups.end() ? nullptr : it->second.lock().get();
    }
    bool loaded(const std::string& sound) const {
        auto it = sounds.find(sound);
        return it != sounds.end() && static_cast<bool>(it->second);
    }
};

namespace mainmenu_load_data {

constexpr int kTiles = 13;
constexpr float kTileW = 256, kTileH = 180;

// The file of tile i (1..13); tiles 2, 10 and 13 carry words and have German twins.
std::string tileImage(int i, const std::string& language, eng::ImageSource* images);
// Where page dot i stands.
float dotX(const Game& g, int i);
float dotY(const Game& g);

// Builds every object, group, sound and mask of the menu into the view, back to front.
// `musicon` places the music ring of the settings panel.
void loadstuff(Game& g, MenuData& d, eng::Group& view, int musicon);

}  // namespace mainmenu_load_data

}  // namespace cw
