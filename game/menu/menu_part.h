#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/particles/emitter.h"
#include "game/menu/menu_scene.h"
#include "game/shell/emitters.h"
#include "game/shell/scene_scope.h"

namespace cw {

// The channel of the star sound, shared by the reward and the bonus star.
inline constexpr int kMenuStarChannel = 10;

// What the menu's parts (reward and how-to, ambience) share: the scene's objects by name, a sound on a
// channel, stopped emitters, and a scope whose stashed timers and tweens call back only while the part
// lives. One part per menu visit; the scene's button actions and steps hold it.
template <class Self>
struct MenuPart {
    explicit MenuPart(MainMenuScene& menu) : m(menu), g(menu.game), scope(g.engine, g.timerStash, g.transitionStash) {}
    MenuPart(const MenuPart&) = delete;
    MenuPart& operator=(const MenuPart&) = delete;

    MainMenuScene& m;
    Game& g;
    SceneScope scope;

    template <class T = eng::DisplayObject>
    std::shared_ptr<T> get(const std::string& name) const {
        return m.data.template get<T>(name);
    }

    void play(const std::string& sound, int channel) {
        auto* audio = g.services.audio;
        if (!audio || !m.data.loaded(sound)) return;
        eng::PlayOptions o;
        o.channel = channel;
        m.data.soundplay[sound] = audio->play(m.data.sounds[sound], o);
    }

    std::shared_ptr<eng::Emitter> emitter(eng::Group& parent, const std::string& file) {
        return newStoppedEmitter(m.particles.get(), g.engine.random, parent, file);
    }

    // Runs fn later (stashed) while this part lives.
    void later(double ms, std::function<void(Self&)> fn) {
        scope.after(ms, [this, fn = std::move(fn)] { fn(static_cast<Self&>(*this)); });
    }
};

}  // namespace cw
