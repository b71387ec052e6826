#pragma once
#include <cstdint>

namespace eng {

// CPU time of the calling thread in microseconds: what this thread itself spent, not the worker threads a
// driver runs beside it.
int64_t threadCpuUs();
// Wall time in microseconds on a monotonic clock.
int64_t wallUs();

}  // namespace eng
