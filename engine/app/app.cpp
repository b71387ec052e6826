#include "engine/app/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/app/asset_folders.h"
#include "engine/app/realtime.h"
#include "engine/audio/make_backend.h"
#include "engine/core/frame_phases.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/app/sdl_input.h"
#include "engine/render/gl/window.h"
#include "engine/render/null/null_renderer.h"

namespace eng {

namespace {

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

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

struct PhysicsHook : FrameHook {
    PhysicsWorld* world = nullptr;
    void update(double, double dtMs) override {
        if (world) world->update(dtMs);
    }
};

}  // namespace

struct App::Hooks {
    AudioHook audio;
    SystemHook system;
    PhysicsHook physics;
};

#ifdef __EMSCRIPTEN__
namespace {
App* webApp = nullptr;
}  // namespace

// The page asks for the state dump (its tests read the game through it); the caller frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* carwash_dump() {
    std::string s = webApp ? webApp->dump().dump() : std::string("null");
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}
#endif

App::App(Options o)
    : options(std::move(o)),
      engine(options.script.empty() ? Clock::Mode::RealTime : Clock::Mode::FixedStep, seedFrom(options)),
      hooks_(std::make_unique<Hooks>()) {
#if defined(__GLIBC__)
    // Decoded pictures and sounds are large buffers freed soon after use. Left to itself glibc raises its
    // mmap threshold at the first such free and keeps every later one in the heap, resident for good
    // (some 40 MB by the menu).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (options.script.empty()) {
        // Real play: the tools' whole seconds are the wall clock's, and so are the menu's re-seeds
        // unless the run was given a seed to repeat.
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        engine.clock.setWallEpochMs(std::chrono::duration_cast<std::chrono::milliseconds>(wall).count());
        if (!options.seed) engine.random.followWallClock();
    }
}

App::~App() {
    // The engine's scenes may still stop sounds as they go; audio and dialogs outlive them.
    engine.scenes.reset();
    adNetwork.reset();
    alerts.reset();
    engine.earlyHooks.clear();
    engine.lateHooks.clear();
    engine.render = nullptr;
    engine.stage.setCaptureHook(nullptr);
    engine.stage.setTexturesReadyHook(nullptr);
    renderer_.reset();
    window_.reset();
}

bool App::init(std::string* error) {
    const bool scripted = !options.script.empty();
    if (!options.trace.empty() && !engine.trace.open(options.trace)) {
        if (error) *error = "cannot open the trace file " + options.trace;
        return false;
    }
    if (!options.frameTimes.empty()) {
        if (!frameTimes_.open(options.frameTimes)) {
            if (error) *error = "cannot open the frame times file " + options.frameTimes;
            return false;
        }
        enableFramePhases(true);
    }
    engine.screen.pixelW = options.windowW;
    engine.screen.pixelH = options.windowH;

    AssetFolders folders = findAssetFolders(options.assets, builtinAssetPlaces(programDir()));
    if (!folders.ok()) {
        if (error) *error = folders.error;
        return false;
    }
    AssetPaths paths(folders.roots);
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
    // First of the screen listeners: the game's layout then finds the images for the new scale.
    engine.addScreenListener([this] { media->setContentScale(engine.screen.scale()); });
    engine.scenes->setDestroyListener([this](const std::string&) { releasePending_ = pixelsReleasePending_ = true; });

    // The window before the sound device: a run that cannot show itself stops before anything else starts.
    if (!options.headless) {
        std::string why;
        if (!ensureRenderer(&why)) {
            if (error) *error = "cannot open a window: " + why;
            return false;
        }
    }

    Audio::Config ac;
    ac.clock = &engine.clock;
    ac.resolver = [this](const std::string& name) {
        auto p = media->paths().find(name);
        return p ? *p : name;
    };
    ac.trace = &engine.trace;
    ac.errors = &engine.errors;
    // Scripted runs step faster than real time. A page's sound stays held until its first touch (the
    // browser's rule), and the splash must not wait for a jingle that cannot start: ends follow the clock.
#ifdef __EMSCRIPTEN__
    ac.endsOnContentClock = true;
#else
    ac.endsOnContentClock = scripted;
#endif
    audio = std::make_unique<Audio>(makeAudioBackend(!options.headless), ac);

    hooks_->audio.audio = audio.get();
    hooks_->system.events = systemEvents.get();
    hooks_->system.pages = pages.get();
    engine.earlyHooks.push_back(&hooks_->audio);
    engine.earlyHooks.push_back(&hooks_->system);

    physics = std::make_unique<PhysicsWorld>();
    hooks_->physics.world = physics.get();
    engine.lateHooks.push_back(&hooks_->physics);

    // Captures of a group need a renderer; headless runs make theirs at the first need.
    engine.stage.setCaptureHook([this](DisplayObject& obj, const Bounds& b) -> PixelsPtr {
        if (!ensureRenderer(nullptr)) return nullptr;
        return renderer_->capture(engine.stage, obj, b);
    });

    // Only frames drawn one after the other make pictures ready ahead; a headless run draws its screenshots
    // alone, and whatever they show is made then.
    if (!options.headless)
        engine.stage.setTexturesReadyHook([this](const DisplayObject& obj) {
            return !renderer_ || renderer_->texturesReady(engine.stage, obj);
        });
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
    // A headless script may have resized the screen before the first frame was drawn.
    wo.width = engine.screen.pixelW;
    wo.height = engine.screen.pixelH;
    wo.fullscreen = options.fullscreen;
    wo.headless = options.headless;
    std::string why;
    window_ = Window::open(wo, &why);
    if (!window_) {
        rendererFailed_ = true;
        // A caller that asks for the reason reports it itself.
        if (error) *error = why;
        else log::line("no GL context (" + why + "); frames are not drawn");
        return false;
    }
    if (!options.headless && media) {
        if (auto icon = media->paths().find("icons/hicolor/64x64/apps/carwash.png")) window_->setIcon(*icon);
        else log::line("window icon not found in the asset folders");
    }
    auto gl = std::make_unique<GlRenderer>(window_.get());
    gl->setClearColor(clearColor_);
    renderer_ = std::move(gl);
    syncScreen();
    return true;
}

void App::setClearColor(Color c) {
    clearColor_ = c;
    if (auto* gl = dynamic_cast<GlRenderer*>(renderer_.get())) gl->setClearColor(c);
}

void App::syncScreen() {
    if (!window_) return;
    const Viewport vp = window_->viewport();
    engine.setScreenSize(vp.pixelW, vp.pixelH);
}

void App::resizeTo(int w, int h) {
    if (window_) {
        window_->resize(w, h);
        syncScreen();
    } else {
        engine.setScreenSize(w, h);
    }
}

void App::drawFrame(bool paced) {
    if (!renderer_) return;
    // A change since the frame began is laid out before it is drawn, so picture and touch agree.
    syncScreen();
    if (paced) renderer_->drawPacedFrame(engine.stage, engine.screen, engine.clock.nowMs());
    else renderer_->drawFrame(engine.stage, engine.screen, engine.clock.nowMs());
    frameDrawn_ = true;
    if (releasePending_) {
        // The frame just drawn used only what the scenes still alive show: the rest of the textures and the
        // decoded pixels of the destroyed scene go (pixels come back from the files if asked for again).
        releasePending_ = pixelsReleasePending_ = false;
        renderer_->releaseUnused();
        media->release();
        engine.touch.hitMasksReleased();
        returnFreedHeap();
    }
}

void App::releaseAfterUndrawnStep() {
    if (!pixelsReleasePending_) return;
    pixelsReleasePending_ = false;
    media->release();
    engine.touch.hitMasksReleased();
    returnFreedHeap();
}

void App::returnFreedHeap() {
#if defined(__GLIBC__)
    // A destroyed scene's small blocks lie freed between blocks that live on, so glibc cannot shrink its
    // heaps and keeps their pages: 6 MB at the first scene change and a few MB more over the next trips.
    // Trimming gives back every whole free page of every arena; it takes well under a millisecond.
    malloc_trim(0);
#endif
}

bool App::screenshot(const std::string& path, std::string* error) {
    if (!ensureRenderer(error)) return false;
    drawFrame();
    return saveScreenshot(*renderer_, path, error);
}

void App::setFocused(bool focused) {
    if (focused != engine.suspended()) return;
    engine.trace.write("focus", {{"focused", focused}});
    if (!focused) {
        // Keys held as the focus goes may never report their release: nothing the pointer holds stays down.
        engine.pointer.releaseAll();
        // The game hears of it before everything holds.
        if (systemEvents) {
            systemEvents->post("applicationSuspend");
            systemEvents->dispatch();
        }
        if (audio) audio->setSuspended(true);
        engine.setSuspended(true);
    } else {
        engine.setSuspended(false);
        if (audio) audio->setSuspended(false);
        if (systemEvents) systemEvents->post("applicationResume");
    }
}

nlohmann::json App::dump() {
    using nlohmann::json;
    json out = gameDump ? gameDump() : json::object();
    out["time"] = engine.clock.nowMs();
    if (!out.contains("scene")) {
        const std::string& s = engine.scenes->currentName();
        out["scene"] = s.empty() ? json(nullptr) : json(s);
    }
    out["focused"] = !engine.suspended();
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
    const VirtualPointer& p = engine.pointer;
    out["pointer"] = {{"visible", p.visible()}, {"down", p.isDown()}, {"x", p.x()}, {"y", p.y()}};
    // Wall-clock figures only where frames are shown for real: headless dumps stay the same run after run.
    if (!options.headless) out["frameMs"] = frameSummary_.take();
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

int App::runRealTime() {
    if (!window_ || !renderer_) return 0;
    struct Sink : InputSink {
        Engine& engine;
        bool closed = false;
        void touch(int64_t id, TouchPhase ph, float x, float y) override { engine.queueTouch(id, ph, x, y); }
        void key(const std::string& n, const std::string& ph) override { engine.queueKey(n, ph); }
        void quit() override { closed = true; }
        void focus(bool gained) override { app.setFocused(gained); }
        void hover(float x, float y) override { engine.queueHover(x, y); }
        void padButton(int pad, const std::string& b, bool down) override {
            engine.queuePadButton(pad, b, down ? "down" : "up");
        }
        void padStick(int pad, float x, float y) override { engine.queuePadStick(pad, x, y); }
        void padRemoved(int pad) override { engine.queuePadRemoved(pad); }
        App& app;
        Sink(Engine& e, App& a) : engine(e), app(a) {}
    };
    // The hooks own what they share: in the browser the loop outlives this call.
    auto sink = std::make_shared<Sink>(engine, *this);
    enableControllers();
    auto frameStart = std::make_shared<std::chrono::steady_clock::time_point>();
    RealtimeHooks h;
    h.poll = [this, sink, frameStart](InputSink&) {
        *frameStart = std::chrono::steady_clock::now();
        pollSdlEvents(*window_, *sink);
        syncScreen();
    };
    h.step = [this, frameStart](double ms) {
        stepDrawPresent(ms);
        frameSummary_.add(msSince(*frameStart));
        return engine.clock.nowMs();
    };
#ifndef __EMSCRIPTEN__
    // Nothing moves in the background: a few frames a second keep the window painted. (A browser stops the
    // frames of a hidden page itself, and a delay there would only spin.)
    h.draw = [this] {
        if (engine.suspended()) SDL_Delay(100);
    };
#endif
    h.done = [this, sink] {
        return sink->closed || engine.quitRequested() ||
               (options.exitAfterMs && engine.clock.nowMs() >= *options.exitAfterMs);
    };
#ifdef __EMSCRIPTEN__
    webApp = this;
#endif
    runRealtimeLoop(h, window_->refreshRate());
    return 0;
}

void App::stepDrawPresent(double measuredMs) {
    if (!frameTimes_.isOpen()) {
        engine.step(measuredMs);
        drawFrame(true);
        renderer_->present();
        return;
    }
    takeFramePhases();  // what came between frames is no frame's
    const int64_t wall0 = wallUs(), cpu0 = threadCpuUs();
    engine.step(measuredMs);
    const int64_t cpu1 = threadCpuUs();
    drawFrame(true);
    const int64_t cpu2 = threadCpuUs();
    FrameTimes::Frame f;
    f.phases = takeFramePhases();
    renderer_->present();
    f.presentCpuUs = threadCpuUs() - cpu2;
    f.timeMs = engine.clock.nowMs();
    f.scene = &engine.scenes->currentName();
    f.stepCpuUs = cpu1 - cpu0;
    f.drawCpuUs = cpu2 - cpu1;
    f.wallUs = wallUs() - wall0;
    const FrameStats st = renderer_->lastStats();
    f.drawCalls = st.drawCalls;
    f.pixels = st.pixels;
    f.glCpuUs = st.glCpuUs;
    frameTimes_.record(f);
}

bool App::windowClosed() {
    struct Sink : InputSink {
        bool closed = false;
        void touch(int64_t, TouchPhase, float, float) override {}
        void key(const std::string&, const std::string&) override {}
        void quit() override { closed = true; }
    } sink;
    if (!window_) return false;
    // A scripted run steps far faster than the server answers: without waiting for it, a close would
    // arrive many content frames late.
    window_->syncWithServer();
    pollSdlEvents(*window_, sink);
    return sink.closed;
}

}  // namespace eng
