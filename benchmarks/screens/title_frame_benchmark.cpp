// One frame of the title screen, update and draw, in a started game on the
// recording device: the prologue with its lines rising over the drifting
// background (from its frame 1100 on, when three lines are up), and the menu.
// The allocations counter counts what a frame allocates after the first; the
// device keeps no call log meanwhile.
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>
#include <platform/user_testing.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "Screen/TTitleLoop.h"
#include "support/started_game.h"

namespace {
std::atomic<uint64_t> allocations{0};
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {


using vorn_bench::StartedGame;

template <class Step>
void RunFrames(benchmark::State& state, uint32_t (TTitleLoop::*update)(), Step prepare) {
  StartedGame started;
  if (!started.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  // The recording objects keep no log, so that the frame is measured, not the log.
  platform::SetD3DCallLogging(false);
  std::unique_ptr<TTitleLoop> title;
  uint32_t framesLeft = 0;
  uint64_t counted = 0, frames = 0;
  for (auto _ : state) {
    if (framesLeft == 0) {
      state.PauseTiming();
      title = std::make_unique<TTitleLoop>(started.game.get(), true);
      prepare(*title);
      framesLeft = 300;
      // The first frame of each title may allocate (text glyphs are cached).
      ((*title).*update)();
      title->Draw();
      state.ResumeTiming();
    }
    const uint64_t before = allocations.load();
    ((*title).*update)();
    title->Draw();
    counted += allocations.load() - before;
    ++frames;
    --framesLeft;
  }
  platform::SetD3DCallLogging(true);
  state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(counted) / static_cast<double>(frames));
}

void BM_TitlePrologueFrame(benchmark::State& state) {
  RunFrames(state, &TTitleLoop::UpdatePrologue, [](TTitleLoop& title) {
    for (int i = 0; i < 1100; ++i) title.UpdatePrologue();
  });
}
BENCHMARK(BM_TitlePrologueFrame)->Unit(benchmark::kMicrosecond);

void BM_TitleMenuFrame(benchmark::State& state) {
  RunFrames(state, &TTitleLoop::UpdateMenu, [](TTitleLoop& title) {
    for (int i = 0; i < 120; ++i) title.UpdateMenuFadeIn();
  });
}
BENCHMARK(BM_TitleMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
