// An idle frame of the blacksmith's refine choice on the storage page (one
// Execute: the page listed again, the rows lit), with storage full: 255 items
// of each of nine kinds, the weapons and rings holding a recipe's materials,
// in a started game on the recording device. Its allocations are counted too.
#include <benchmark/benchmark.h>

#include <memory>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "support/counted_allocations.h"
#include "support/menu_hero.h"

namespace {

using ItemPtr = TItemManager::ItemPtr;

// Storage filled once for every benchmark of the run.
struct FullStorage : vorn_bench::MenuHero {
  FullStorage() {
    if (!game.started) return;
    TItemManager& items = *GetItemManager();
    // A general, build-up, key, skill, magic and socket item, an armour part,
    // and the copper ring and the dagger with their recipes' stones.
    for (uint32_t id : {1u, 5001u, 9001u, 6101u, 7001u, 5101u, 15050u}) {
      for (uint32_t k = 0; k < TItemManager::StorageLimit; ++k) items.AddToStorage(items.CreateItem(id));
    }
    for (const auto& [id, stone] : {std::pair{4103u, 5002u}, std::pair{4101u, 5001u}}) {
      for (uint32_t k = 0; k < TItemManager::StorageLimit; ++k) {
        const ItemPtr item = items.CreateItem(id);
        item->lowerSockets[0] = 1;
        item->lowerSocketSerials[0] = items.CreateItem(stone)->serial;
        items.AddToStorage(item);
      }
    }
  }
};

std::unique_ptr<FullStorage> storage;
FullStorage& Storage() {
  if (!storage) storage = std::make_unique<FullStorage>();
  return *storage;
}

// The choice on the storage page's first rows, its first frames run.
std::unique_ptr<TBlackSmithMenu> ChoiceOnStorage() {
  auto menu = std::make_unique<TBlackSmithMenu>();
  menu->listSource = TItemManager::ListStorage;
  TBlackSmithMenu::ItemPage page;
  menu->ListRefineItems(page, TItemManager::ListStorage, 0, 8);
  for (const ItemPtr& item : page) {
    menu->MakeItemLine("createselect", "createselect", &*item, true, TBlackSmithMenu::RefinePrice);
  }
  menu->itemSerial = 0;
  menu->state = &TBlackSmithMenu::ChooseRefineItem;
  SharedInput->buttonHistory[0] = 0;
  for (int frame = 0; frame < 3; ++frame) menu->Execute();
  return menu;
}

void IdleRefineChoice(benchmark::State& state) {
  if (!Storage().game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  const std::unique_ptr<TBlackSmithMenu> menu = ChoiceOnStorage();
  long allocations = 0;
  for (auto _ : state) allocations += vorn_bench::CountAllocations([&] { menu->Execute(); });
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  GetInterfaceManager()->ClearLists();
}

}  // namespace

BENCHMARK(IdleRefineChoice)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  storage.reset();
  benchmark::Shutdown();
  return 0;
}
