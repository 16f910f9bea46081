// CPU time of one manager update over 500 running effects whose definitions
// mix keyed, interpolated, rotation and scale keys; 400 frames per run.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "Common/vornMemoryStream.h"
#include "dx/dx8_3d/vornFrame.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectManager.h"
#include "formats/effect_key_rows_transform.h"
#include "formats/effect_mta_writer.h"

namespace {

using namespace vorn_tools;
using namespace vornEffect;

constexpr int kEffects = 500;
// Serves as both the length of each table and the number of updates per run. The keys at 399 in
// Definitions are this value minus one, written out, so they have to be changed along with it.
constexpr int kFrames = 400;

EffectTable Table(uint32_t id, std::vector<MtaRow> rows) {
  // The object name row goes in first and the caller's rows follow in the order given.
  EffectTable table{id, "fx", kFrames, {MakeObjectNameRow({{0, "null"}, {1, "1.0"}})}};
  for (MtaRow& row : rows) table.rows.push_back(std::move(row));
  return table;
}

// The ids 1 to 3 are the ones the benchmark asks for with 1 + i % 3, so a fourth definition stays
// unused until that divisor changes.
std::vector<EffectTable> Definitions() {
  return {
      Table(1, {MakeVectorRow("MoveVector", {{0, {0.1f, 0, 0}}}),
                MakeVectorRow("AddMoveVector", {{0, {0, 0.01f, 0}}, {399, {0, -0.01f, 0}}}), MakeMoveRow(),
                MakeScalarRow("SetMoveSpeedScale", {{100, {0.9f}}, {200, {0.9f}}, {300, {0.9f}}})}),
      Table(2, {MakeVectorRow("SetLocalMoveVector", {{0, {0, 0, 0.2f}}}),
                MakeVector4Row("MovePoint", {{50, {5, 0, 5, 0.1f}}, {150, {-5, 0, 5, 0.1f}}}),
                MakeMoveSpeedRow({{250, {0.05f}}}), MakeSetRotationAngleRow({{0, {0}}, {399, {360}}}),
                MakeTurnRow("Rotation"), MakeMoveRow()}),
      Table(3, {MakeVectorRow("Translation", {{0, {0, 0, 0}}, {200, {0, 4, 0}}, {399, {4, 0, 0}}}),
                MakeVectorRow("Scale", {{0, {1, 1, 1}}, {399, {2, 2, 2}}}),
                MakeVector4Row("AddMovePoint", {{0, {0, 10, 0, 0.01f}}, {399, {0, 10, 0, 0.02f}}}), MakeMoveRow()}),
  };
}

void BM_UpdateRunningEffects(benchmark::State& state) {
  const MtaImage image = WriteEffectMta(Definitions());
  auto buffer = vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(image.bytes.size()));
  std::memcpy(buffer.get(), image.bytes.data(), image.bytes.size());
  vornSDK::Common::CMemoryStream stream(buffer, GENERIC_READ, 0);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // Declared before the manager and therefore destroyed after it; the effects are created with a
  // plain pointer to this frame.
  auto root = vornSDK::DX8::CreateFrame("root", identity);
  CEffectManager manager;
  manager.Load(stream);
  CEffect prototype;
  for (auto _ : state) {
    // Creating the 500 effects is kept off the clock, so the time covers the updates alone.
    state.PauseTiming();
    for (int i = 0; i < kEffects; ++i) {
      D3DXMATRIX placement = identity;
      // Lays the effects out 25 to a row: number 499 stands at x 24, z 19.
      placement._41 = static_cast<float>(i % 25);
      placement._43 = static_cast<float>(i / 25);
      manager.AddEffect(prototype.Create(1 + i % 3, root.get(), nullptr, nullptr, nullptr, &placement, 1.0f));
    }
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) manager.Update();
    benchmark::DoNotOptimize(manager.GetRunningEffects().size());
  }
  // 400 frames per iteration over the measured time, inverted to seconds per frame: an iteration
  // of 0.8 s reads as 2 ms.
  state.counters["frame_time"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ClearEffectPool();
}
// Process CPU time takes in work on other threads; real time decides the iteration count and feeds
// the rate counters.
BENCHMARK(BM_UpdateRunningEffects)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
