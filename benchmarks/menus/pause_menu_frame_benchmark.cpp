// The pause menu's costliest frames: the first frame of the status window's
// opening, a turn to passive page 3 with all 34 passives in force, a swap of
// the options' labels and a top-screen frame that writes the play time; each
// one Execute of the command and the draw of the menu lists with the sprite
// flush, in a started game on the recording device, with a weapon, a ring and
// three armour parts worn whose sockets are all filled. The top screen's
// frames after its first are also counted for allocations.
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>

#include <memory>

#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Menu/TPauseMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "support/counted_allocations.h"
#include "support/menu_frames.h"
#include "support/menu_hero.h"

namespace {

using namespace vornSDK;
using ItemPtr = TItemManager::ItemPtr;

constexpr uint32_t RightWord = 0x8;
constexpr uint32_t ConfirmWord = 0x10;

// One game with the hero fully worn for every benchmark of the run.
struct WornHero : vorn_bench::MenuHero {
  WornHero() {
    if (!game.started) return;
    THeroStatus& status = *GetStatusManager()->GetHeroStatus();
    for (uint32_t id = 1; id <= TPauseMenu::LastPassiveId; ++id) status.SetPassive(id, true, status.GetPassiveValue(id));
    TItemManager& items = *GetItemManager();
    items.UnequipAll();
    Wear(TItem::KindWeapon, 0, 3200, 6101);
    Wear(TItem::KindRing, 0, 4103, 7601);
    Wear(TItem::KindArmour, 0, 15050, 6101);
    Wear(TItem::KindArmour, 1, 15100, 6101);
    Wear(TItem::KindArmour, 2, 15200, 6101);
  }

  static void Wear(uint32_t kind, uint32_t part, uint32_t id, uint32_t socketId) {
    TItemManager& items = *GetItemManager();
    items.SetEquipped(kind, part, vorn_bench::SocketedInBag(items.CreateItem(id), socketId));
  }
};

// Made by the first benchmark, closed after the last.
std::unique_ptr<WornHero> worn;
WornHero& Worn() {
  if (!worn) worn = std::make_unique<WornHero>();
  return *worn;
}

// The pad word the menu's tracker sees as pressed in the next Execute.
void PressNext(TPauseMenu& menu, uint32_t word) {
  SharedInput->buttonHistory[0] = 0;
  menu.tracker.Update();
  SharedInput->buttonHistory[0] = word;
}

void DropMoves(TPauseMenu& menu) {
  menu.slides.Clear();
}

// The top screen built and waiting for input.
void WaitInTopScreen(TPauseMenu& menu) {
  GetInterfaceManager()->ClearLists();
  DropMoves(menu);
  menu.state = &TPauseMenu::TopOpen;
  while (menu.state == &TPauseMenu::TopOpen) menu.Execute();
}

// Execute plus the draw of the interface's lists, timed; `prepare` runs untimed.
template <class Prepare>
void MenuFrames(benchmark::State& state, Prepare prepare) {
  WornHero& hero = Worn();
  if (!hero.game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  TPauseMenu menu(0);
  vorn_bench::TimeMenuFrames(state, menu, prepare);
  SharedInput->buttonHistory[0] = 0;
}

void StatusOpening(benchmark::State& state) {
  MenuFrames(state, [](TPauseMenu& menu) {
    WaitInTopScreen(menu);
    menu.state = &TPauseMenu::StatusOpen;
  });
}

void TurnToPassivePage3(benchmark::State& state) {
  MenuFrames(state, [](TPauseMenu& menu) {
    if (menu.state != &TPauseMenu::StatusLoop) {
      WaitInTopScreen(menu);
      menu.state = &TPauseMenu::StatusOpen;
      while (menu.state == &TPauseMenu::StatusOpen) menu.Execute();
    }
    DropMoves(menu);
    menu.cursor = TPauseMenu::FirstPassivePage + 1;
    PressNext(menu, RightWord);
  });
}

void OptionsSwap(benchmark::State& state) {
  MenuFrames(state, [](TPauseMenu& menu) {
    SharedInput->buttonHistory[0] = 0;
    if (menu.state != &TPauseMenu::OptionLoop) {
      WaitInTopScreen(menu);
      menu.state = &TPauseMenu::OptionOpen;
      while (menu.state == &TPauseMenu::OptionOpen) menu.Execute();
    }
    // The swap's moves run out in the options' own frames, which tidy the lines.
    while (menu.MovesRunning()) menu.Execute();
    menu.cursor = 0;
    PressNext(menu, ConfirmWord);
  });
}

void TopScreenFrame(benchmark::State& state) {
  MenuFrames(state, [](TPauseMenu& menu) {
    if (menu.state != &TPauseMenu::TopLoop) WaitInTopScreen(menu);
  });
}

// Top-screen frames after the first, counted for allocations.
void TopScreenAllocations(benchmark::State& state) {
  WornHero& hero = Worn();
  if (!hero.game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  TPauseMenu menu(0);
  WaitInTopScreen(menu);
  menu.Execute();
  vorn_bench::DrawMenuLists();
  long executeAllocations = 0;
  long drawAllocations = 0;
  // The recording device's log of calls is not the frame's work.
  platform::SetD3DCallLogging(false);
  for (auto _ : state) {
    executeAllocations += vorn_bench::CountAllocations([&] { menu.Execute(); });
    drawAllocations += vorn_bench::CountAllocations(vorn_bench::DrawMenuLists);
  }
  platform::SetD3DCallLogging(true);
  state.counters["execute_allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(executeAllocations), benchmark::Counter::kAvgIterations);
  state.counters["draw_allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(drawAllocations), benchmark::Counter::kAvgIterations);
  GetInterfaceManager()->ClearLists();
}

}  // namespace

BENCHMARK(StatusOpening)->Unit(benchmark::kMicrosecond);
BENCHMARK(TurnToPassivePage3)->Unit(benchmark::kMicrosecond);
BENCHMARK(OptionsSwap)->Unit(benchmark::kMicrosecond);
BENCHMARK(TopScreenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TopScreenAllocations)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  worn.reset();
  benchmark::Shutdown();
  return 0;
}
