#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/audio/audio.h"
#include "engine/particles/emitter.h"

namespace eng {
class Alerts;
class PhysicsWorld;
}  // namespace eng

namespace cw {

// What the play scene takes from the rest of the game: the engine, the sound channels, the shared state
// and globals, and the shell's curtain, digit font and star file. The shell fills it from its Game; tests
// fill it from a small fixture, so the level runs without the shell.
struct LevelHost {
    eng::Engine& engine;
    eng::Audio& audio;
    eng::Particles* particles = nullptr;  // null: emitters that emit nothing

    float W = 480, H = 320, soX = 0, soY = 0;
    std::string language = "en";

    // The shared scene state record.
    int& musicon;
    std::string& nextscene;
    int& starcounter;
    std::string& returnTo;

    // Globals of the start-up.
    int& buttonsactive;
    bool& SpecialActionActive;
    int& objectnumber;
    int& lastlevel;
    bool& calledbybutton;
    std::vector<eng::TimerHandle>& timerStash;
    std::vector<eng::TransitionHandle>& transitionStash;

    // The curtain: close towards a scene, open.
    std::function<void(const std::string& target)> blendinLoadingScreen;
    std::function<void()> blendoutLoadingScreen;
    // The digit font: a fresh, empty digit group; print right-aligned at (x, y) into it.
    std::function<std::shared_ptr<eng::Group>()> createBitMapFont;
    std::function<void(const std::string& text, float x, float y)> ManiacPrint;
    // Rewrites the star file whole with the total.
    std::function<void(int total)> writeStarFile;
    // Native alerts and the physics world; null where a test does without them.
    eng::Alerts* alerts = nullptr;
    // Opens a one-button alert that belongs to the play scene (the back key closes it, leaving the
    // scene drops it); unset, the alert goes straight to `alerts`.
    std::function<void(const std::string& title, const std::string& message, const std::string& button)> showAlert;
    eng::PhysicsWorld* physics = nullptr;
    // The start-up global that says the dragon is flying; null where a test does without it.
    bool* activateListener = nullptr;
};

}  // namespace cw
