// 1,000 frames of the sample dungeon, update and draw, with 30 bodies (the
// hero and 29 monsters spawned around it) under scripted pad input (walking
// in a square with the weapon button now and then), in a started game on the
// recording device with its call log off.
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>
#include <platform/user_testing.h>

#include <memory>

#include "AppFrame/vornInput.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "GameData/NewGameReset.h"
#include "Global/SharedServices.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "support/started_game.h"

namespace {

using vornSDK::AppFrame::CInput;
using vorn_bench::StartedGame;

// The pad word held through the keys of the game's input assignments.
void HoldButtons(uint32_t word) {
  for (int i = 0; i < CInput::ButtonCount; ++i) {
    const CInput::Binding& binding = SharedInput->GetKeyBinding(i);
    if (binding.test == &CInput::BindingTestKey) platform::testing::SetKeyState(binding.parameter, (word >> i) & 1);
  }
}

// A square walk: up, right, down, left for 50 frames each, the weapon
// button pressed every 25th frame.
uint32_t ScriptedWord(uint32_t frame) {
  static constexpr uint32_t Directions[] = {0x1, 0x8, 0x2, 0x4};
  return Directions[(frame / 50) % 4] | ((frame % 25) < 2 ? 0x10u : 0u);
}

void WearWeaponAndRing() {
  TItemManager* items = GetItemManager();
  const auto bag = items->GetBag();
  for (const auto& [serial, item] : bag) {
    if (item->kind == TItem::KindWeapon || item->kind == TItem::KindRing) items->Equip(item);
  }
}

void BM_DungeonThousandFrames(benchmark::State& state) {
  StartedGame started;
  if (!started.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  platform::SetD3DCallLogging(false);
  ResetGameData();
  WearWeaponAndRing();
  size_t bodies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto dungeon = std::make_unique<TBattleLoop>(started.game.get(), "dun01_01_00.bmap", 0);
    TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
    while (GetBodyRegistry().GetBodies().size() < 30) {
      objects->SpawnEnemyInArea(1, 1, {-3, 0, -8}, {5, 0, 2}, {0, 0, 1}, nullptr);
    }
    bodies = GetBodyRegistry().GetBodies().size();
    state.ResumeTiming();
    for (uint32_t frame = 0; frame < 1000; ++frame) {
      HoldButtons(ScriptedWord(frame));
      dungeon->GuardedUpdate();
      dungeon->Draw();
    }
    state.PauseTiming();
    HoldButtons(0);
    GetFieldManager()->LeaveMap();
    dungeon.reset();
    state.ResumeTiming();
  }
  platform::SetD3DCallLogging(true);
  state.counters["bodies"] = static_cast<double>(bodies);
}
BENCHMARK(BM_DungeonThousandFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
