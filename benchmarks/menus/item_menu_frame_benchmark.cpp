// The item menu's costliest frames: the first frame of a page turn, of the
// rebuild after a discard and after an equip, and of the socket window, each
// one Execute of the command and the draw of the menu lists with the sprite
// flush, in a started game on the recording device. The bag is full (12
// general items under passive 1, 8 weapons and 8 rings with five socket items
// each, 8 armour parts) and storage holds 255 items of each of nine kinds.
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>

#include <memory>
#include <vector>

#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Menu/TMainMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "support/menu_frames.h"
#include "support/menu_hero.h"

namespace {

using namespace vornSDK;
using ItemPtr = TItemManager::ItemPtr;

constexpr uint32_t GeneralIds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr uint32_t StorageIds[] = {1, 3200, 4103, 15050, 5001, 9701, 6101, 7601, 5101};

// One game with the full bag for every benchmark of the run.
struct FullBag : vorn_bench::MenuHero {
  FullBag() {
    if (!game.started) return;
    GetStatusManager()->GetHeroStatus()->SetPassive(1, true, 1.0f);
    TItemManager& items = *GetItemManager();
    std::vector<uint32_t> old;
    for (const auto& entry : items.GetBag()) old.push_back(entry.first);
    for (uint32_t serial : old) items.DeleteItemBySerial(serial);
    for (uint32_t id : GeneralIds) items.PutInBag(items.CreateItem(id));
    for (int i = 0; i < 8; ++i) {
      weapons.push_back(vorn_bench::SocketedInBag(items.CreateItem(3200), 6101));
      rings.push_back(vorn_bench::SocketedInBag(items.CreateItem(4103), 7601));
      items.PutInBag(items.CreateItem(i % 2 == 0 ? 15100 : 15200));
    }
    for (uint32_t id : StorageIds) {
      for (int n = 0; n < 255; ++n) items.FileIntoStorage(items.CreateItem(id));
    }
  }

  std::vector<ItemPtr> weapons;
  std::vector<ItemPtr> rings;
};

// Made by the first benchmark, closed after the last.
std::unique_ptr<FullBag> bag;
FullBag& Bag() {
  if (!bag) bag = std::make_unique<FullBag>();
  return *bag;
}

// The menu waiting in the list of the category, with no move left.
void ListCategory(TMainMenu& menu, uint32_t mask) {
  GetInterfaceManager()->ClearLists();
  menu.slides.Clear();
  menu.categoryMask = mask;
  menu.cursor = static_cast<uint16_t>(mask == TMainMenu::GeneralCategory ? 0 : mask == 8 ? 1 : mask == 0x10 ? 2 : 3);
  menu.state = &TMainMenu::TopOpen;
  while (menu.state == &TMainMenu::TopOpen) menu.Execute();
  menu.cursor = static_cast<uint16_t>(mask == TMainMenu::GeneralCategory ? 0 : mask == 8 ? 1 : mask == 0x10 ? 2 : 3);
  menu.categoryMask = mask;
  menu.state = &TMainMenu::ItemListOpen;
  while (menu.state == &TMainMenu::ItemListOpen) menu.Execute();
}

// Execute plus the draw of the interface's lists, timed; `prepare` runs untimed.
template <class Prepare>
void MenuFrames(benchmark::State& state, Prepare prepare) {
  FullBag& full = Bag();
  if (!full.game.started) {
    state.SkipWithError("the game did not start");
    return;
  }
  TMainMenu menu;
  vorn_bench::TimeMenuFrames(state, menu, [&](TMainMenu& m) { prepare(m, full); });
}

void PageTurn(benchmark::State& state) {
  MenuFrames(state, [](TMainMenu& menu, FullBag&) {
    if (menu.state != &TMainMenu::ItemListLoop || menu.categoryMask != TMainMenu::GeneralCategory) {
      menu.listPage = 0;
      ListCategory(menu, TMainMenu::GeneralCategory);
    }
    while (menu.MovesRunning()) menu.StepMoves();
    GetInterfaceManager()->GetWindowList("itemerasetag")->clear();
    GetInterfaceManager()->GetWindowList("itemeraselist")->clear();
    GetInterfaceManager()->GetTextList("itemeraselist")->clear();
    menu.listPage = static_cast<uint16_t>(1 - menu.listPage);
    menu.state = &TMainMenu::ItemListPage;
  });
}

void RebuildAfterDiscard(benchmark::State& state) {
  MenuFrames(state, [](TMainMenu& menu, FullBag&) {
    TItemManager& items = *GetItemManager();
    const ItemPtr extra = items.CreateItem(3000);
    items.PutInBag(extra);
    ListCategory(menu, 8);
    menu.selectedSerial = extra->serial;
    menu.state = &TMainMenu::ItemDiscard;
  });
}

void RebuildAfterEquip(benchmark::State& state) {
  MenuFrames(state, [](TMainMenu& menu, FullBag& full) {
    ListCategory(menu, 0x10);
    menu.selectedSerial = full.rings[3]->serial;
    GetItemManager()->EquipBySerial(menu.selectedSerial);
    menu.state = &TMainMenu::ItemEquip;
  });
}

void SocketWindowOpening(benchmark::State& state) {
  MenuFrames(state, [](TMainMenu& menu, FullBag& full) {
    if (menu.state != &TMainMenu::HoleOpen) ListCategory(menu, 8);
    GetInterfaceManager()->GetWindowList("hole")->clear();
    menu.slides.Clear();
    menu.selectedSerial = full.weapons[2]->serial;
    menu.state = &TMainMenu::HoleOpen;
  });
}

}  // namespace

BENCHMARK(PageTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(RebuildAfterDiscard)->Unit(benchmark::kMicrosecond);
BENCHMARK(RebuildAfterEquip)->Unit(benchmark::kMicrosecond);
BENCHMARK(SocketWindowOpening)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  bag.reset();
  benchmark::Shutdown();
  return 0;
}
