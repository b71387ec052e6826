#include "engine/platform/pages.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/trace.h"

extern char** environ;

namespace eng {

Pages::Pages(std::vector<std::string> allowed, bool scripted, Trace* trace, std::string opener)
    : allowed_(std::move(allowed)), scripted_(scripted), trace_(trace), opener_(std::move(opener)) {}

Pages::~Pages() {
    reap();
}

bool Pages::hasPageScheme(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://", "itms-apps://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::strlen(scheme)) return true;
    return false;
}

bool Pages::open(const std::string& url) {
    reap();
    bool listed = std::find(allowed_.begin(), allowed_.end(), url) != allowed_.end();
    if (!listed || !hasPageScheme(url)) {
        log::line("Pages: not opening an address that is not a page of the settings: " + url);
        return false;
    }
    if (trace_) trace_->write("url.open", {{"url", url}});
    if (scripted_) return true;

#ifdef __EMSCRIPTEN__
    // In the browser a page opens in a new tab, away from the game's own; the address is passed as data.
    // (the tap that asked for it is a moment old, so the browser still counts it as the child's gesture).
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    std::vector<char*> argv{opener_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        log::line("Pages: cannot start " + opener_ + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

void Pages::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;
    });
}

}  // namespace eng
