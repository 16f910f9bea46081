// 400 frames of an empty loop at 40 frames a second on the real clock: the
// mean rate and the 99th percentile of how far frame starts stray from the
// ideal 25 ms grid.
#include "AppFrame/vornGameLoop.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace vornSDK::AppFrame;

double NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

class EmptyLoop : public CGameLoop {
 public:
  EmptyLoop() : CGameLoop(40) { SetUpdater(vornSDK::VTL::make_member_result_callback(this, &EmptyLoop::Update)); }
  uint32_t Update() {
    starts.push_back(NowMs());
    return 0;
  }
  std::vector<double> starts;
};

void BM_FramePacing40Fps(benchmark::State& state) {
  constexpr int kFrames = 400;
  double meanRate = 0, p99 = 0, worst = 0;
  for (auto _ : state) {
    EmptyLoop loop;
    loop.starts.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) loop.RunFrame();
    const auto& starts = loop.starts;
    meanRate = 1000.0 * (kFrames - 1) / (starts.back() - starts.front());
    // Jitter: each start against the best-fitting 25 ms grid through the mean offset.
    double offset = 0;
    for (int i = 0; i < kFrames; ++i) offset += starts[i] - starts.front() - 25.0 * i;
    offset /= kFrames;
    std::vector<double> jitter;
    for (int i = 0; i < kFrames; ++i) jitter.push_back(std::fabs(starts[i] - starts.front() - 25.0 * i - offset));
    std::sort(jitter.begin(), jitter.end());
    p99 = jitter[static_cast<size_t>(0.99 * (kFrames - 1))];
    worst = jitter.back();
  }
  state.counters["mean_fps"] = meanRate;
  state.counters["p99_jitter_ms"] = p99;
  state.counters["max_jitter_ms"] = worst;
}
BENCHMARK(BM_FramePacing40Fps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
