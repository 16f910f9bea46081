// Frames of the blacksmith with storage full (255 items of each of nine
// kinds, the weapons and rings holding a recipe's materials, each dagger five
// socket items) in a started game on the recording device, one Execute each:
// an idle frame of the refine choice on the storage page (the page listed
// again, the rows lit), and of the break socket view on the storage page
// both idle and moving its cursor to the next dagger (the socket panel
// brought in line, the explanation rebuilt), and of the compose material
// choice on the storage's reinforcement items, idle and scrolling one on
// (the page rebuilt). Allocations are counted too.
#include <benchmark/benchmark.h>

#include <memory>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "support/counted_allocations.h"
#include "support/menu_hero.h"

namespace {

using ItemPtr = TItemManager::ItemPtr;

// Four more socket items beside the stone: stones in the other lower
// sockets, or skills in the first four upper ones, so that neighbouring
// daggers differ in eight sockets.
void FillSockets(TItem& item, bool stones) {
  TItemManager& items = *GetItemManager();
  for (int k = 0; k < TItem::SocketCount; ++k) item.sockets[k] = item.socketSerials[k] = 0;
  for (int k = 1; k < TItem::SocketCount; ++k) {
    item.lowerSockets[k] = 1;
    item.lowerSocketSerials[k] = stones ? items.CreateItem(5001)->serial : 0;
    if (!stones) {
      item.sockets[k - 1] = 1;
      item.socketSerials[k - 1] = items.CreateItem(6101)->serial;
    }
  }
}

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
    for (const auto& [id, stone] : {std::pair{4103u, 5002u}, std::pair{3000u, 5001u}}) {
      for (uint32_t k = 0; k < TItemManager::StorageLimit; ++k) {
        const ItemPtr item = items.CreateItem(id);
        item->lowerSockets[0] = 1;
        item->lowerSocketSerials[0] = items.CreateItem(stone)->serial;
        if (id == 3000) FillSockets(*item, k % 2 == 0);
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

// Idle frames of the menu the maker sets up, timed and counted for
// allocations.
void IdleFrames(benchmark::State& state, std::unique_ptr<TBlackSmithMenu> (*make)()) {
  if (!Storage().game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  const std::unique_ptr<TBlackSmithMenu> menu = make();
  long allocations = 0;
  for (auto _ : state) allocations += vorn_bench::CountAllocations([&] { menu->Execute(); });
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  GetInterfaceManager()->ClearLists();
}

void IdleRefineChoice(benchmark::State& state) {
  IdleFrames(state, ChoiceOnStorage);
}

// The break socket view on the storage page of the daggers, its first rows
// built at the view's place and its opening run.
std::unique_ptr<TBlackSmithMenu> SocketViewOnStorage() {
  auto menu = std::make_unique<TBlackSmithMenu>();
  menu->mode = TBlackSmithMenu::ModeBreak;
  menu->kindMask = TItem::KindWeapon;
  menu->listSource = TItemManager::ListStorage;
  TBlackSmithMenu::ItemPage page;
  menu->ListSmithItems(page, TItemManager::ListStorage, 0, 8);
  for (const ItemPtr& item : page) {
    menu->MakeItemLine("refineselect", "refineselect", &*item, true, TBlackSmithMenu::SynthesisPrice);
  }
  float y = 162.0f;
  for (TMenuWindow& row : *GetInterfaceManager()->GetWindowList("refineselect")) {
    row.x = 264.0f;
    row.y = y;
    row.alpha = 0.5f;
    y += 16.0f;
  }
  menu->state = &TBlackSmithMenu::OpenSocketView;
  SharedInput->buttonHistory[0] = 0;
  for (int frame = 0; frame < 40; ++frame) menu->Execute();
  return menu;
}

// The pad word newly down on this frame.
void PressOnce(uint32_t word) {
  SharedInput->buttonHistory[1] = 0;
  SharedInput->buttonHistory[0] = word;
  SharedButtonTracker->Update();
}

void IdleSocketView(benchmark::State& state) {
  IdleFrames(state, SocketViewOnStorage);
}

void SocketViewToTheNextItem(benchmark::State& state) {
  if (!Storage().game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  const std::unique_ptr<TBlackSmithMenu> menu = SocketViewOnStorage();
  bool down = true;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PressOnce(0);
    while (menu->MovesPending()) menu->Execute();
    PressOnce(down ? 0x2 : 0x1);
    down = !down;
    const uint32_t before = menu->itemSerial;
    state.ResumeTiming();
    menu->Execute();
    steps += menu->itemSerial != before ? 1 : 0;
  }
  // 1: every timed frame lit another dagger.
  state.counters["item_changes"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  GetInterfaceManager()->ClearLists();
}

// The material choice of a sword's open lower socket on the storage page of
// the reinforcement items, its cursor on the last row, its first frames run.
std::unique_ptr<TBlackSmithMenu> MaterialChoiceOnStorage() {
  auto menu = std::make_unique<TBlackSmithMenu>();
  const ItemPtr sword = GetItemManager()->CreateItem(3200);
  sword->lowerSockets[0] = 1;
  sword->lowerSocketSerials[0] = 0;
  menu->mode = TBlackSmithMenu::ModeCompose;
  menu->kindMask = TItem::KindWeapon;
  menu->itemSerial = sword->serial;
  menu->socketCursor = TItem::SocketCount;
  menu->materialSource = TItemManager::ListStorage;
  menu->storageMaterialRow = 7;
  TBlackSmithMenu::ItemPage page;
  menu->ListMaterials(page, TItemManager::ListStorage, 0, 8);
  for (const ItemPtr& item : page) {
    menu->MakeItemLine("refineskillselect", "refineskillselect", &*item, true, TBlackSmithMenu::SynthesisPrice);
  }
  menu->state = &TBlackSmithMenu::ChooseMaterial;
  PressOnce(0);
  for (int frame = 0; frame < 3; ++frame) menu->Execute();
  return menu;
}

void IdleMaterialChoice(benchmark::State& state) {
  IdleFrames(state, MaterialChoiceOnStorage);
}

void MaterialListScrollsOn(benchmark::State& state) {
  if (!Storage().game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  const std::unique_ptr<TBlackSmithMenu> menu = MaterialChoiceOnStorage();
  long scrolls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PressOnce(0);
    while (menu->MovesPending()) menu->Execute();
    // Back to the top before the last page: the page is listed anew anyway.
    if (menu->storageMaterialFirst >= 200) menu->storageMaterialFirst = 0;
    const uint32_t before = menu->storageMaterialFirst;
    PressOnce(0x2);
    state.ResumeTiming();
    menu->Execute();
    scrolls += menu->storageMaterialFirst != before ? 1 : 0;
  }
  // 1: every timed frame scrolled the page.
  state.counters["scrolls"] = benchmark::Counter(static_cast<double>(scrolls), benchmark::Counter::kAvgIterations);
  GetInterfaceManager()->ClearLists();
}

}  // namespace

BENCHMARK(IdleRefineChoice)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleSocketView)->Unit(benchmark::kMicrosecond);
BENCHMARK(SocketViewToTheNextItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleMaterialChoice)->Unit(benchmark::kMicrosecond);
BENCHMARK(MaterialListScrollsOn)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  storage.reset();
  benchmark::Shutdown();
  return 0;
}
