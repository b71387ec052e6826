#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/display/events.h"
#include "engine/particles/emitter.h"
#include "game/menu/menu_data.h"
#include "game/shell/game.h"

namespace cw {

// What the menu borrows from the prompts (the rating popup and the promotion badge). Unset ones are
// skipped, so the menu stands on its own.
struct MenuPrompts {
    std::function<void(eng::Group& view)> showratingpopup;
    std::function<void()> closeratingpopup;
    std::function<bool()> ratingOpen;
    std::function<void(eng::Group& view)> showwerbung;
    std::function<void()> deletewerbung;
};

// The main menu: the landscape, the car carousel with its page dots and arrows, and the star total.
class MainMenuScene : public GameScene {
public:
    explicit MainMenuScene(Game& game);

    void show(eng::ScenePhase phase) override;
    // A new shape: the carousel finishes its slide at once on the new parked places, the digits move to
    // the new corner; the rest is pinned.
    void relayout() override;
    void hide(eng::ScenePhase phase) override;
    void destroy() override;
    nlohmann::json dumpMenu() override;
    bool creditStars(int n) override;

    MenuData data;
    MenuPrompts prompts;
    // The emitters' factory for every part of the menu; null without asset media (some tests).
    std::unique_ptr<eng::Particles> particles;
    // What a named button does once menuButtonTouch has closed the gate. A name without an action only
    // reopens the gate. The menu's panels add their names here.
    std::map<std::string, std::function<void(eng::DisplayObject& button)>> buttonActions;
    // Named buttons that show but cannot be used yet (the dim reward button): they act like a name without
    // an action.
    std::set<std::string> notReady;
    // The buttons menuButtonTouch is wired to once the intro has faded them in.
    std::vector<std::string> wiredButtons{"btn_settings", "btn_reward", "btn_right", "btn_left",
                                          "settingscancel", "btn_soundon", "btn_soundoff", "rate",
                                          "btn_setbackstar", "howtobutton", "cancelhowto"};
    // Adds stars to the menu's total with the reward's sound, digits, file and burst.
    std::function<void(int stars)> onCreditStars;
    // Runs for a tapped tile that is locked, before its press animation.
    std::function<void(int tile)> onLockedTile;
    // The panels' own steps at the end of show "did" and at the start of hide "will", by panel name
    // (installing again replaces them).
    std::map<std::string, std::function<void()>> onShown, onHiding;

    // The carousel.
    void buildCarousel(const std::vector<eng::Ref<eng::Image>>& tiles);
    void jumpToImage(int n);
    void placeNeighbours(int n);
    void slideToNext(std::optional<int> n = std::nullopt);
    void slideToPrevious(std::optional<int> n = std::nullopt);
    void snapBack();
    bool carouselTouch(eng::TouchEvent& ev);
    void updateSlidePoints(int a, std::optional<int> b = std::nullopt);

    void startTile(int n);
    void startWash(const std::string& sceneName, int n, bool locked);
    bool menuButtonTouch(eng::TouchEvent& ev);
    // What a released (or moved) finger on a wired button does, through the menu's input gate.
    void pressButton(eng::DisplayObject& button);
    bool keyShortcut(const std::string& key) override;
    void playClick();

    // Arrow buttons: greyed (greyscale, inactive, 0.65) or active (plain, 1); each only if not so already.
    void greyOut(MenuData::Arrow& arrow);
    void makeActive(MenuData::Arrow& arrow);
    static bool isActive(const MenuData::Arrow& arrow);

    // Prints the star total in the top-right corner, in front of everything.
    void printStars();

    int currentSlide = 1;
    std::vector<eng::Ref<eng::Image>> slides;
    eng::Ref<eng::Rect> carouselPad;
    eng::Ref<eng::Group> carousel;
    // Set while a locked tile's press animation runs.
    bool lockedMark = false;
    // A car's wash has been chosen: from then on the carousel and the buttons take no input, so the
    // car that drives in is the car that was tapped.
    bool washChosen = false;

private:
    void intro();
    void wireButtons();
    void pageArrow(const std::string& side);
    // Half a screen beside the centre, or further out where a wide screen would show a sliver of the tile.
    float parkedLeft() const;
    float centre() const { return game.layout.W / 2; }
    float parkedRight() const;
    eng::Image* slide(int n) const;
    eng::TransitionHandle moveTile(int n, float x, double ms, eng::easing::Fn ease);
    void playOn(const std::string& sound, int channel, int loops = 0);

    std::string language_ = "en";
    bool slidePointsBusy_ = false;
    // The slide animation started last: a finger on the carousel stops it.
    eng::TransitionHandle lastSlide_;
    // Each tile's latest slide, so that a tile on its way is not jerked to its rest place.
    std::map<int, eng::TransitionHandle> tileTweens_;
    // The finger the pad follows, while it holds the focus.
    std::optional<int64_t> padTouch_;
    float touchStartX_ = 0, touchLastX_ = 0;
    eng::Ref<eng::Group> digits_;
    std::string printed_;
};

// Registers "mainmenu".
void registerMenuScene(Game& game);

}  // namespace cw
