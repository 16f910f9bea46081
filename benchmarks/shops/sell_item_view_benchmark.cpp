// An idle frame of the sell item view on the storage list's weapons, with 255
// weapons and 255 rings stored and 2,000 items filed, in a started game on
// the recording device: one Execute of the shop (the message window's queue
// run before it) and the draw of the menu lists with the sprite flush.
// Goal: at most 0.3 ms of CPU time and no allocation.
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>

#include <memory>

#include "Event/TMessageWindow.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Shop/TShopMenu.h"
#include "support/counted_allocations.h"
#include "support/menu_frames.h"
#include "support/menu_hero.h"

namespace {

struct FullStorage : vorn_bench::MenuHero {
  FullStorage() {
    if (!game.started) return;
    TItemManager& items = *GetItemManager();
    items.UnequipAll();
    for (uint32_t id : {3200u, 4103u}) {
      for (uint32_t i = 0; i < TItemManager::StorageLimit; ++i) items.AddToStorage(items.CreateItem(id));
    }
    // Filed elsewhere (the shops' stocks and the like).
    while (items.GetAllItems().size() < 2000) items.CreateItem(1);
  }
};

std::unique_ptr<FullStorage> full;
FullStorage& Full() {
  if (!full) full = std::make_unique<FullStorage>();
  return *full;
}

void Frame(TShopMenu& menu, uint32_t word = 0) {
  SharedInput->buttonHistory[1] = SharedInput->buttonHistory[0];
  SharedInput->buttonHistory[0] = word;
  SharedButtonTracker->Update();
  GetMessageWindow()->RunCommands();
  menu.Execute();
}

// Frames until the menu waits in the state (at most 200).
void Reach(TShopMenu& menu, TShopMenu::State state) {
  for (int i = 0; i < 200 && (menu.state != state || menu.SlidesRunning() || GetMessageWindow()->HasCommands()); ++i) {
    Frame(menu);
  }
}

void Press(TShopMenu& menu, uint32_t word, TShopMenu::State then) {
  Frame(menu, word);
  Frame(menu);
  Reach(menu, then);
}

void SellItemIdle(benchmark::State& state) {
  if (!Full().game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  GetInterfaceManager()->ClearLists();
  TShopMenu menu(1);
  Reach(menu, &TShopMenu::TopMenuInput);
  Press(menu, 0x2, &TShopMenu::TopMenuInput);
  Press(menu, 0x10, &TShopMenu::SellMenuInput);
  for (int k = 0; k < 4; ++k) Press(menu, 0x2, &TShopMenu::SellMenuInput);
  Press(menu, 0x10, &TShopMenu::SellStorageListInput);
  Press(menu, 0x8, &TShopMenu::SellStorageListInput);
  Press(menu, 0x8, &TShopMenu::SellStorageListInput);
  Press(menu, 0x10, &TShopMenu::SellItemInput);
  Frame(menu);
  vorn_bench::DrawMenuLists();
  long allocations = 0;
  platform::SetD3DCallLogging(false);
  for (auto _ : state) {
    allocations += vorn_bench::CountAllocations([&] {
      Frame(menu);
      vorn_bench::DrawMenuLists();
    });
  }
  platform::SetD3DCallLogging(true);
  if (menu.state != &TShopMenu::SellItemInput || menu.kindMask != TItem::KindWeapon) {
    state.SkipWithError("the item view of the stored weapons did not stay");
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  GetInterfaceManager()->ClearLists();
}

}  // namespace

BENCHMARK(SellItemIdle)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  full.reset();
  benchmark::Shutdown();
  return 0;
}
