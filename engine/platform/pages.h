#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace eng {

class Trace;

// Opens web and store pages. Only http, https and store addresses that appear in the settings are
// opened, by starting the opener program with the address as its one argument (no shell). In scripted
// runs nothing is started: the request only goes to the trace.
class Pages {
  public:
    Pages(std::vector<std::string> allowed, bool scripted, Trace* trace, std::string opener = "xdg-open");
    ~Pages();
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    // True when the address was accepted (started, or traced in a scripted run).
    bool open(const std::string& url);
    // Collects openers that have exited; called now and then (each open does it too).
    void reap();

    static bool hasPageScheme(const std::string& url);

  private:
    std::vector<std::string> allowed_;
    bool scripted_;
    Trace* trace_;
    std::string opener_;
    std::vector<pid_t> children_;
};

}  // namespace eng
