// Loading the sample game's heaviest maps from its built archive on the
// recording device, cold and warm: the picture mesh merged and cut into grid
// parts, its minimap and the body, camera and hit worlds. Goal: every one
// loads warm within one frame's budget, 25 ms of CPU time on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "map/map_load_run.h"

namespace {

void LoadSampleMap(benchmark::State& state, const char* map, bool cold) {
  vorn_bench::MapLoadRun run;
  if (!run.Start(state, std::string(VORN_SAMPLE_GAME_DIR) + "/main/cr/main.cr")) return;
  run.Time(state, map, cold);
}

void BM_LoadSampleMapCold(benchmark::State& state, const char* map) { LoadSampleMap(state, map, true); }
void BM_LoadSampleMapWarm(benchmark::State& state, const char* map) { LoadSampleMap(state, map, false); }

#define SAMPLE_MAP(name, file)                                                                             \
  BENCHMARK_CAPTURE(BM_LoadSampleMapCold, name, file)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime(); \
  BENCHMARK_CAPTURE(BM_LoadSampleMapWarm, name, file)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()

SAMPLE_MAP(town_square, "twn00f_00_00a.bmap");
SAMPLE_MAP(labyrinth_floor, "dun05_01_00.bmap");
SAMPLE_MAP(tavern, "hus00f_01_00.bmap");
SAMPLE_MAP(tower_floor, "dun03_02_00.bmap");

}  // namespace
