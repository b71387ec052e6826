#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/particles/emitter.h"
#include "game/level/level_host.h"
#include "game/shell/pins.h"

namespace cw {

// What the level shares with its shows, the aquarium, the dragon and the magnifier: the host (the screen's
// shape, the engine, audio and the shared state), the scene's view, the pins that follow the screen's
// shape, the level's sounds and random stream, which tool is in hand, and whether the wash still runs.
// They see the level through this and the parts they are handed, never the whole of it.
class LevelStage {
public:
    LevelStage(LevelHost& host, const int& currenttool) : h(host), currenttool(currenttool) {}
    LevelStage(const LevelStage&) = delete;
    LevelStage& operator=(const LevelStage&) = delete;

    LevelHost& h;
    // The objects whose place or size follows the screen's shape (h.W, h.H, h.soX, h.soY).
    Pins pins;
    eng::Ref<eng::Group> view;
    std::map<std::string, eng::SoundId> al_sounds;
    // The tool in hand (1 to 10); the tool selection changes it.
    const int& currenttool;
    // False once the wash is over (the drive-out, the way back): loops that would start again stop.
    bool safecheck = true;

    // Plays the level's sound `key` on channel; an unknown key plays nothing.
    void play(const std::string& key, int channel, int loops = 0, double fadeInMs = 0) const;
    int rnd(int lo, int hi) const { return h.engine.random.between(lo, hi); }
    std::shared_ptr<eng::Emitter> emitter(eng::Group& parent, const std::string& file) const;
};

}  // namespace cw
