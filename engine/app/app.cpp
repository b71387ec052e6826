#include "engine/app/app.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>

#include "engine/audio/make_backend.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/window.h"
#include "engine/render/null/null_renderer.h"

namespace eng {

namespace {

uint64_t seedFrom(const Options& o) {
    if (o.seed) return *o.seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

struct AudioHook : FrameHook {
    Audio* audio = nullptr;
    void update(double, double) override {
        if (audio) audio->update();
    }
};

struct SystemHook : FrameHook {
    SystemEvents* events = nullptr;
    Pages* pages = nullptr;
    void update(double, double) override {
        if (events) events->dispatch();
        if (pages) pages->reap();
    }
};

}  // namespace

struct App::Hooks {
    AudioHook audio;
    SystemHook system;
};

std::string App::builtinAssetDir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "assets";
    std::string exe(buf, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/assets";
}

App::App(Options o)
    : options(std::move(o)),
      engine(options.script.empty() ? Clock::Mode::RealTime : Clock::Mode::FixedStep, seedFrom(options)),
      hooks_(std::make_unique<Hooks>()) {}

App::~App() {
    // The engine's scenes may still stop sounds as they go; audio and dialogs outlive them.
    engine.scenes.reset();
    adNetwork.reset();
    alerts.reset();
    engine.earlyHooks.clear();
    engine.lateHooks.clear();
    engine.render = nullptr;
    engine.stage.setCaptureHook(nullptr);
    renderer_.reset();
    window_.reset();
}

bool App::init(std::string* error) {
    const bool scripted = !options.script.empty();
    if (!options.trace.empty() && !engine.trace.open(options.trace)) {
        if (error) *error = "cannot open the trace file " + options.trace;
        return false;
    }
    engine.screen.pixelW = options.windowW;
    engine.screen.pixelH = options.windowH;

    std::vector<std::string> roots;
    if (!options.assets.empty()) roots.push_back(options.assets);
    roots.push_back(builtinAssetDir());
    AssetPaths paths(roots);
    if (auto s = paths.find("settings/platform.json")) {
        if (auto loaded = PlatformSettings::load(*s)) settings = *loaded;
    } else {
        log::line("settings/platform.json not found; using built-in defaults");
    }

    device = Device::detect(options.lang);
    documents = std::make_unique<Documents>(options.dataDir, &engine.trace);
    pages = std::make_unique<Pages>(settings.allowedPages(), scripted, &engine.trace);
    systemEvents = std::make_unique<SystemEvents>(&engine.errors, &engine.trace);
    alerts = std::make_unique<Alerts>(engine.overlayLayer, &engine.trace, &engine.errors);
    adNetwork = std::make_unique<AdNetwork>(settings.adNetwork, engine.timers, engine.frameListeners,
                                            engine.overlayLayer, &engine.trace);

    media = std::make_unique<Media>(paths);
    engine.stage.setImageSource(media.get());

    Audio::Config ac;
    ac.clock = &engine.clock;
    ac.resolver = [this](const std::string& name) {
        auto p = media->paths().find(name);
        return p ? *p : name;
    };
    ac.trace = &engine.trace;
    ac.errors = &engine.errors;
    ac.endsOnContentClock = scripted;
    audio = std::make_unique<Audio>(makeAudioBackend(!options.headless), ac);

    hooks_->audio.audio = audio.get();
    hooks_->system.events = systemEvents.get();
    hooks_->system.pages = pages.get();
    engine.earlyHooks.push_back(&hooks_->audio);
    engine.earlyHooks.push_back(&hooks_->system);

    // Captures of a group need a renderer; headless runs make theirs at the first need.
    engine.stage.setCaptureHook([this](DisplayObject& obj, const Bounds& b) -> PixelsPtr {
        if (!ensureRenderer(nullptr)) return nullptr;
        return renderer_->capture(engine.stage, obj, b);
    });

    if (!options.headless) {
        std::string why;
        if (!ensureRenderer(&why)) {
            if (error) *error = "cannot open a window: " + why;
            return false;
        }
    }
    media->setContentScale(engine.screen.scale());
    return true;
}

bool App::ensureRenderer(std::string* error) {
    if (renderer_) return true;
    if (rendererFailed_) {
        if (error) *error = "no renderer";
        return false;
    }
    WindowOptions wo;
    wo.width = options.windowW;
    wo.height = options.windowH;
    wo.fullscreen = options.fullscreen;
    wo.headless = options.headless;
    std::string why;
    window_ = Window::open(wo, &why);
    if (!window_) {
        rendererFailed_ = true;
        log::line("no GL context (" + why + "); frames are not drawn");
        if (error) *error = why;
        return false;
    }
    auto gl = std::make_unique<GlRenderer>(window_.get());
    gl->setClearColor(clearColor_);
    renderer_ = std::move(gl);
    Viewport vp = window_->viewport();
    engine.screen.pixelW = vp.pixelW;
    engine.screen.pixelH = vp.pixelH;
    return true;
}

void App::setClearColor(Color c) {
    clearColor_ = c;
    if (auto* gl = dynamic_cast<GlRenderer*>(renderer_.get())) gl->setClearColor(c);
}

void App::drawFrame() {
    if (!renderer_) return;
    Viewport vp;
    vp.pixelW = engine.screen.pixelW;
    vp.pixelH = engine.screen.pixelH;
    renderer_->drawFrame(engine.stage, vp, engine.clock.nowMs());
    frameDrawn_ = true;
}

bool App::screenshot(const std::string& path, std::string* error) {
    if (!ensureRenderer(error)) return false;
    drawFrame();
    return saveScreenshot(*renderer_, path, error);
}

nlohmann::json App::dump() {
    using nlohmann::json;
    json out = gameDump ? gameDump() : json::object();
    out["time"] = engine.clock.nowMs();
    if (!out.contains("scene")) {
        const std::string& s = engine.scenes->currentName();
        out["scene"] = s.empty() ? json(nullptr) : json(s);
    }
    out["masterVolume"] = audio ? audio->masterVolume() : 1.0f;
    out["alert"] = alerts ? alerts->describe() : json(nullptr);
    json channels = json::array();
    if (audio) {
        for (const auto& c : audio->activeChannels()) {
            if (c.paused) continue;
            channels.push_back({{"channel", c.channel}, {"sound", c.sound}, {"volume", c.volume}});
        }
    }
    out["channels"] = channels;
    if (renderer_ && frameDrawn_) {
        FrameStats st = renderer_->lastStats();
        out["render"] = {{"drawCalls", st.drawCalls}, {"pixels", st.pixels}};
    } else {
        out["render"] = nullptr;
    }
    for (const char* key : {"state", "globals", "starfile", "curtain", "level", "menu"})
        if (!out.contains(key)) out[key] = nullptr;
    return out;
}

namespace {

std::string keyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return "back";
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
        case SDLK_VOLUMEUP: return "volumeUp";
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
        case SDLK_VOLUMEDOWN: return "volumeDown";
        default: return {};
    }
}

}  // namespace

bool App::pollWindow(bool deliverInput) {
    SDL_Event ev;
    bool open = true;
    auto toContent = [this](float px, float py, float& x, float& y) {
        const float s = engine.screen.scale();
        x = px / s + engine.screen.soX();
        y = py / s + engine.screen.soY();
    };
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
                    Viewport vp = window_->viewport();
                    engine.screen.pixelW = vp.pixelW;
                    engine.screen.pixelH = vp.pixelH;
                    media->setContentScale(engine.screen.scale());
                } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                           ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    systemEvents->post("applicationResume");
                } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    systemEvents->post("applicationSuspend");
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (!deliverInput || ev.key.repeat) break;
                const SDL_Keycode k = ev.key.keysym.sym;
                const bool down = ev.type == SDL_KEYDOWN;
                if (down && window_ && (k == SDLK_F11 || (k == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
                    window_->toggleFullscreen();
                    break;
                }
                std::string name = keyName(k);
                if (!name.empty()) engine.queueKey(name, down ? "down" : "up");
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                if (!deliverInput) break;
                // Touch screens also send mouse events; their fingers are handled below.
                if ((ev.type == SDL_MOUSEMOTION ? ev.motion.which : ev.button.which) == SDL_TOUCH_MOUSEID) break;
                float x = 0, y = 0;
                if (ev.type == SDL_MOUSEMOTION) {
                    if (!mouseDown_) break;
                    toContent(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), x, y);
                    engine.queueTouch(1, TouchPhase::Moved, x, y);
                } else if (ev.button.button == SDL_BUTTON_LEFT) {
                    toContent(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), x, y);
                    mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
                    engine.queueTouch(1, mouseDown_ ? TouchPhase::Began : TouchPhase::Ended, x, y);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!deliverInput) break;
                float x = 0, y = 0;
                toContent(ev.tfinger.x * static_cast<float>(engine.screen.pixelW),
                          ev.tfinger.y * static_cast<float>(engine.screen.pixelH), x, y);
                TouchPhase ph = ev.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
                engine.queueTouch(100 + static_cast<int64_t>(ev.tfinger.fingerId), ph, x, y);
                break;
            }
            default: break;
        }
    }
    return open;
}

int App::runRealTime() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (true) {
        if (!pollWindow(true)) break;
        auto now = clock::now();
        double ms = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        engine.step(ms);
        drawFrame();
        if (renderer_) renderer_->present();
        if (engine.quitRequested()) break;
        if (options.exitAfterMs && engine.clock.nowMs() >= *options.exitAfterMs) break;
        // Without vsync, do not spin faster than the 60 frames the game is timed for.
        double spent = std::chrono::duration<double, std::milli>(clock::now() - now).count();
        if (spent < 1000.0 / 60.0 - 1) SDL_Delay(static_cast<Uint32>(1000.0 / 60.0 - spent));
    }
    return 0;
}

}  // namespace eng
