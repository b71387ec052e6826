// carwash: the car-wash game. Plays in a window, or replays a script on a fixed clock and reports.
#include <cstdio>

#include "engine/app/app.h"
#include "engine/app/options.h"
#include "engine/app/script.h"
#include "game/shell/game.h"
#include "game/shell/scenes.h"

namespace {

int badCommandLine(const std::string& msg) {
    std::fprintf(stderr, "carwash: %s\n", msg.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    eng::ParsedOptions parsed = eng::parseOptions(args);
    if (!parsed.ok()) return badCommandLine(parsed.error + " (see --help)");
    const eng::Options& o = parsed.options;
    if (o.help) {
        std::fputs(eng::usageText(), stdout);
        return 0;
    }
    if (o.version) {
        std::puts("carwash 0.1.0");
        return 0;
    }

    std::vector<eng::ScriptEvent> script;
    if (!o.script.empty()) {
        eng::ParsedScript ps = eng::readScriptFile(o.script);
        if (!ps.ok()) return badCommandLine(ps.error);
        script = std::move(ps.events);
    }

#ifdef __EMSCRIPTEN__
    // The page's loop runs on after main has given the page back (unwinding main's frame): the app and the
    // game must outlive it.
    static eng::App app(o);
#else
    eng::App app(o);
#endif
    std::string error;
    if (!app.init(&error)) return badCommandLine(error);

    cw::Services services;
    services.audio = app.audio.get();
    services.documents = app.documents.get();
    services.device = app.device;
    services.settings = app.settings;
    services.pages = app.pages.get();
    services.systemEvents = app.systemEvents.get();
    services.alerts = app.alerts.get();
    services.adNetwork = app.adNetwork.get();
    services.physics = app.physics.get();
#ifdef __EMSCRIPTEN__
    static cw::Game game(app.engine, std::move(services));
#else
    cw::Game game(app.engine, std::move(services));
#endif
    app.setClearColor(game.backgroundColor);
    app.gameDump = [g = &game] { return g->dump(); };

    cw::registerScenes(game);
    game.start();

    int status = o.script.empty() ? app.runRealTime() : app.runScript(script);
    return status;
}
