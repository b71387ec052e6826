#pragma once
// A headless program on the game's assets, with a data folder of its own that goes when it does; the log
// stays quiet meanwhile.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/core/log.h"

namespace eng::test {

class HeadlessApp {
  public:
    explicit HeadlessApp(const std::string& tag)
        : folder_(std::filesystem::temp_directory_path() / ("cw_" + tag + "_" + std::to_string(getpid()))),
          app(options(folder_.path)) {}
    const std::filesystem::path& dir() const { return folder_.path; }

  private:
    // Declared before the app, so it outlives it.
    struct Folder {
        explicit Folder(std::filesystem::path p) : path(std::move(p)) { log::setSink([](const std::string&) {}); }
        ~Folder() {
            log::setSink(nullptr);
            std::filesystem::remove_all(path);
        }
        std::filesystem::path path;
    } folder_;
    static Options options(const std::filesystem::path& dir) {
        Options o;
        o.script = "script";
        o.headless = true;
        o.assets = CARWASH_ASSET_DIR;
        o.dataDir = (dir / "data").string();
        o.seed = 1;
        return o;
    }

  public:
    App app;
};

}  // namespace eng::test
