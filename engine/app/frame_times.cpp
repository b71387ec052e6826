/*
 * Samples the process's memory and writes it with a frame's costs as one line of space-separated
 * text. open() writes the column names and record() the values, so the two must list the columns
 * in the same order. Without an open file record() does nothing.
 */
#include "engine/app/frame_times.h"

#include <sys/resource.h>
#include <unistd.h>

namespace eng {

// statm counts in pages, so the page size is first brought to kB: with 4096-byte pages, 2500
// resident and 500 shared give 10000 kB in total and 8000 kB of its own. Fewer than three numbers
// read leaves both at 0.
Resident resident() {
    Resident r;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long size = 0, total = 0, shared = 0;
        const int n = std::fscanf(f, "%ld %ld %ld", &size, &total, &shared);
        std::fclose(f);
        const int64_t page = sysconf(_SC_PAGESIZE) / 1024;
        if (n == 3) {
            r.totalKb = static_cast<int64_t>(total) * page;
            r.anonKb = static_cast<int64_t>(total - shared) * page;
        }
    }
    rusage ru{};
    // Linux gives this peak in kB already, so it is not multiplied by the page size.
    if (getrusage(RUSAGE_SELF, &ru) == 0) r.peakKb = ru.ru_maxrss;
    return r;
}

int64_t residentKb() { return resident().totalKb; }

FrameTimes::~FrameTimes() {
    if (file_) std::fclose(file_);
}

bool FrameTimes::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::fputs("t scene step_cpu_us draw_cpu_us gl_cpu_us wall_us draw_calls pixels rss_kb anon_kb peak_kb present_cpu_us",
               file_);
    for (int p = 0; p < kFramePhaseCount; ++p) std::fprintf(file_, " %s_us", framePhaseName(static_cast<FramePhase>(p)));
    std::fputc('\n', file_);
    return true;
}

void FrameTimes::record(const Frame& f) {
    if (!file_) return;
    // A dash stands in for a missing or empty name, so the later columns keep their places.
    const std::string& scene = f.scene && !f.scene->empty() ? *f.scene : std::string("-");
    const Resident r = resident();
    std::fprintf(file_, "%.1f %s %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld", f.timeMs, scene.c_str(),
                 static_cast<long long>(f.stepCpuUs), static_cast<long long>(f.drawCpuUs), static_cast<long long>(f.glCpuUs),
                 static_cast<long long>(f.wallUs), static_cast<long long>(f.drawCalls),
                 static_cast<long long>(f.pixels), static_cast<long long>(r.totalKb),
                 static_cast<long long>(r.anonKb), static_cast<long long>(r.peakKb), static_cast<long long>(f.presentCpuUs));
    for (int64_t us : f.phases) std::fprintf(file_, " %lld", static_cast<long long>(us));
    std::fputc('\n', file_);
}

}  // namespace eng
