/*
 * Reads a POSIX clock, either the calling thread's CPU time or monotonic time, and scales it to
 * whole microseconds, dropping the remainder.
 */
#include "engine/core/cpu_time.h"

#include <time.h>

namespace eng {

namespace {
int64_t usOf(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}
}  // namespace

int64_t threadCpuUs() { return usOf(CLOCK_THREAD_CPUTIME_ID); }
int64_t wallUs() { return usOf(CLOCK_MONOTONIC); }

}  // namespace eng
