#include "engine/app/frame_times.h"

#include <unistd.h>

namespace eng {

int64_t residentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (n != 2) return 0;
    return static_cast<int64_t>(resident) * (sysconf(_SC_PAGESIZE) / 1024);
}

FrameTimes::~FrameTimes() {
    if (file_) std::fclose(file_);
}

bool FrameTimes::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_) std::fputs("t scene step_cpu_us draw_cpu_us gl_cpu_us wall_us draw_calls pixels rss_kb\n", file_);
    return file_ != nullptr;
}

void FrameTimes::record(const Frame& f) {
    if (!file_) return;
    const std::string& scene = f.scene && !f.scene->empty() ? *f.scene : std::string("-");
    std::fprintf(file_, "%.1f %s %lld %lld %lld %lld %lld %lld %lld\n", f.timeMs, scene.c_str(),
                 static_cast<long long>(f.stepCpuUs), static_cast<long long>(f.drawCpuUs), static_cast<long long>(f.glCpuUs),
                 static_cast<long long>(f.wallUs), static_cast<long long>(f.drawCalls),
                 static_cast<long long>(f.pixels), static_cast<long long>(residentKb()));
}

}  // namespace eng
