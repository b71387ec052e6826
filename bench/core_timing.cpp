// Frame cost of the engine's clockwork: 10,000 live transitions and 1,000 timers advanced every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/errors.h"
#include "engine/core/timers.h"
#include "engine/core/transitions.h"

namespace {
using namespace eng;

void BM_TransitionsAndTimersPerFrame(benchmark::State& st) {
    ErrorSink errors;
    Timers timers(&errors);
    Transitions transitions(&errors);
    std::vector<float> values(10000 * 2, 0.0f);
    int fired = 0;
    auto token = makeAliveToken();
    for (int i = 0; i < 10000; ++i) {
        // Long enough never to end during the run; two properties each, as most game tweens have.
        transitions.start(Liveness(token),
                          {TweenProp::to(&values[size_t(i) * 2], 100.0f), TweenProp::to(&values[size_t(i) * 2 + 1], 1.0f)},
                          {.timeMs = 1e9, .easing = easing::outQuad});
    }
    for (int i = 0; i < 1000; ++i) timers.performWithDelay(1, [&] { ++fired; }, Timers::kForever);
    double now = 0;
    for (auto _ : st) {
        now += 1000.0 / 60.0;
        timers.update(now);
        transitions.update(now);
        benchmark::DoNotOptimize(values.data());
    }
    st.counters["transitions"] = double(transitions.activeCount());
    st.counters["timers"] = double(timers.activeCount());
    st.counters["fired"] = fired;
}
BENCHMARK(BM_TransitionsAndTimersPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
