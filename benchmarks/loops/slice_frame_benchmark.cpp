// One dungeon frame of the sample slice, update and draw with the interface:
// the hero standing on the first floor of the old well, 30 monsters spawned
// around it fighting, and 50 dropped items on the floor. On the recording
// device with its call log off (CPU time a frame and the heap allocations of
// a frame, allocs_per_frame), and on the OpenGL device offscreen under Mesa
// after a few frames that build its shader programs (frames a second of wall
// time, and the GL draws, the draws left out as wholly out of view, the GL
// calls that change state and the vertex and index bytes handed to GL a
// frame). And one town frame of the sample slice, the hero standing at the
// town's entry among its houses and the keepers at their counters, on both
// devices likewise; and one frame of the tower's second floor on the OpenGL
// device, the hero at its arrival before the hall whose walls are cut along
// the draw cells.
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>

#include <memory>

#include "Common/vornRandom.h"
#include "Field/TFieldManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "GameData/NewGameReset.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "support/counted_allocations.h"
#include "support/started_game.h"

namespace {

using vorn_bench::StartedGame;

constexpr size_t Monsters = 30;
constexpr int DroppedItems = 50;
constexpr int WarmUpFrames = 10;

void WearWeaponAndRing() {
  TItemManager* items = GetItemManager();
  const auto bag = items->GetBag();
  for (const auto& [serial, item] : bag) {
    if (item->kind == TItem::KindWeapon || item->kind == TItem::KindRing) items->Equip(item);
  }
}

// The dungeon loop with 30 monsters spawned beside those of the floor's pop
// point, and the drops; null when the game did not start.
std::unique_ptr<TBattleLoop> SliceDungeon(StartedGame& started) {
  if (!started.started) return nullptr;
  ResetGameData();
  WearWeaponAndRing();
  // The game seeds its draws from the clock: a fixed seed makes every run
  // fight the same fight.
  vornSDK::Common::GetRandom().Seed(1);
  auto dungeon = std::make_unique<TBattleLoop>(started.game.get(), "dun01_01_00.bmap", 0);
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  for (size_t i = 0; i < Monsters; ++i) objects->SpawnEnemyInArea(1, 1, {-3, 0, -8}, {5, 0, 2}, {0, 0, 1}, nullptr);
  for (int i = 0; i < DroppedItems; ++i) {
    const auto item = GetItemManager()->CreateItem(1001 + i % 5);
    objects->DropItem(item->serial, {0.5f + (i % 10) * 1.1f, 0.0f, -4.5f - (i / 10) * 1.3f}, {0, 1, 0});
  }
  return dungeon;
}

// One frame; the hero's hit points are kept up, so that the fight never ends
// in a game over.
void Frame(TBattleLoop& dungeon) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  hero.SetHp(hero.GetMaxHp());
  dungeon.GuardedUpdate();
  dungeon.Draw();
}

void Report(benchmark::State& state) {
  state.counters["monsters"] = static_cast<double>(GetFieldManager()->GetObjectManager()->GetCharacters().size());
  state.counters["dropped"] = static_cast<double>(GetFieldManager()->GetObjectManager()->GetDroppedItems().size());
}

void ReportAllocations(benchmark::State& state, long allocated) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

void BM_SliceDungeonFrameRecording(benchmark::State& state) {
  StartedGame started;
  std::unique_ptr<TBattleLoop> dungeon = SliceDungeon(started);
  if (!dungeon) {
    state.SkipWithError("the game did not start");
    return;
  }
  platform::SetD3DCallLogging(false);
  long allocated = 0;
  for (auto _ : state) allocated += vorn_bench::CountAllocations([&] { Frame(*dungeon); });
  platform::SetD3DCallLogging(true);
  Report(state);
  ReportAllocations(state, allocated);
  GetFieldManager()->LeaveMap();
}
BENCHMARK(BM_SliceDungeonFrameRecording)->Unit(benchmark::kMillisecond)->Iterations(1000);

// Frames on the OpenGL device after the warm-up, with what GL was handed a frame.
template <class Frame>
void RunOnGl(benchmark::State& state, Frame frame) {
  IDirect3DDevice8* device = vornSDK::DX8::CD3D8::GetInstance().device.get();
  // The first frames build the device's shader programs: start-up, not frame work.
  for (int i = 0; i < WarmUpFrames; ++i) frame();
  uint64_t draws = 0, culled = 0, uploaded = 0, changes = 0;
  for (auto _ : state) {
    frame();
    const platform::D3DBackendCounters drawn = platform::D3DLastFrameCounters(device);
    draws += drawn.drawCalls;
    culled += drawn.culledDraws;
    uploaded += drawn.uploadedBytes;
    changes += drawn.stateChanges;
  }
  state.counters["draws_per_frame"] =
      benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
  state.counters["culled_per_frame"] =
      benchmark::Counter(static_cast<double>(culled), benchmark::Counter::kAvgIterations);
  state.counters["state_changes_per_frame"] =
      benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kAvgIterations);
  state.counters["uploaded_bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(uploaded), benchmark::Counter::kAvgIterations);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}

void BM_SliceDungeonFrameGl(benchmark::State& state) {
  StartedGame started(platform::D3DBackend::Gl);
  std::unique_ptr<TBattleLoop> dungeon = SliceDungeon(started);
  if (!dungeon) {
    state.SkipWithError("the game did not start on the OpenGL device");
    return;
  }
  RunOnGl(state, [&] { Frame(*dungeon); });
  Report(state);
  GetFieldManager()->LeaveMap();
}
BENCHMARK(BM_SliceDungeonFrameGl)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// The tower's second floor, the hero at the stairs' arrival.
void BM_TowerFloorFrameGl(benchmark::State& state) {
  StartedGame started(platform::D3DBackend::Gl);
  if (!started.started) {
    state.SkipWithError("the game did not start on the OpenGL device");
    return;
  }
  ResetGameData();
  WearWeaponAndRing();
  TBattleLoop tower(started.game.get(), "dun03_00_02.bmap", 0);
  RunOnGl(state, [&] { Frame(tower); });
  Report(state);
  GetFieldManager()->LeaveMap();
}
BENCHMARK(BM_TowerFloorFrameGl)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// The town loop of a new game at the map's entry (the first town unless
// named); null when the game did not start.
std::unique_ptr<TTownLoop> SliceTown(StartedGame& started, const char* map = "id_00.bmap") {
  if (!started.started) return nullptr;
  ResetGameData();
  WearWeaponAndRing();
  return std::make_unique<TTownLoop>(started.game.get(), map, 0);
}

void TownFrame(TTownLoop& town) {
  town.CallFrameUpdate();
  town.Draw();
}

// The town's frames after the first 100 (the loop's own start-up).
void BM_SliceTownFrameRecording(benchmark::State& state) {
  StartedGame started;
  std::unique_ptr<TTownLoop> town = SliceTown(started);
  if (!town) {
    state.SkipWithError("the game did not start");
    return;
  }
  platform::SetD3DCallLogging(false);
  for (int i = 0; i < 100; ++i) TownFrame(*town);
  long allocated = 0;
  for (auto _ : state) allocated += vorn_bench::CountAllocations([&] { TownFrame(*town); });
  platform::SetD3DCallLogging(true);
  ReportAllocations(state, allocated);
  GetFieldManager()->LeaveMap();
}
BENCHMARK(BM_SliceTownFrameRecording)->Unit(benchmark::kMillisecond)->Iterations(1000);

// The town's frames on the OpenGL device after the loop's first 100.
void RunTownOnGl(benchmark::State& state, const char* map) {
  StartedGame started(platform::D3DBackend::Gl);
  std::unique_ptr<TTownLoop> town = SliceTown(started, map);
  if (!town) {
    state.SkipWithError("the game did not start on the OpenGL device");
    return;
  }
  for (int i = 0; i < 100; ++i) TownFrame(*town);
  RunOnGl(state, [&] { TownFrame(*town); });
  GetFieldManager()->LeaveMap();
}

void BM_SliceTownFrameGl(benchmark::State& state) { RunTownOnGl(state, "id_00.bmap"); }
BENCHMARK(BM_SliceTownFrameGl)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// The town square, the busiest town: its people on their rounds and the gates
// in its east wall.
void BM_SquareFrameGl(benchmark::State& state) { RunTownOnGl(state, "twn00f_00_00a.bmap"); }
BENCHMARK(BM_SquareFrameGl)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
