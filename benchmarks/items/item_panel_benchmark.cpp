// Every view of 1,000 items of all kinds, each drawn into a cleared text
// list: the detail modes 0 to 5 and the compose preview's modes 0 to 2.
// Equipment is worn in every slot, holds a skill or magic and a material that
// refines it, so every panel draws in full. Goal: at most 20 us of CPU time a
// panel ("panel" below, seconds per panel).
#include <benchmark/benchmark.h>

#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/HeroStatusTables.h"
#include "Status/TStatusManager.h"
#include "support/empty_field_tables.h"
#include "support/interface_bench.h"

using vornSDK::VTL::smart_ptr;

namespace {

// The item loop takes these in turn by i % 9, so 1,000 items give 112 of the first kind and 111 of
// each other.
constexpr uint32_t Kinds[] = {TItem::KindPlain,  TItem::KindBuildup, TItem::KindImportant,
                              TItem::KindWeapon, TItem::KindRing,    TItem::KindArmour,
                              TItem::KindSkill,  TItem::KindMagic,   TItem::KindHole};
constexpr uint32_t MaterialId = 5001;
constexpr uint32_t ResultId = 4801;

// Builds an item by hand and hands it to the manager before returning it, since callers go on to
// read its serial. Its parameters start at -9 and rise by one per index, so negative, zero and
// positive values can all turn up in a panel.
smart_ptr<TItem> Filed(TItemManager& items, uint32_t kind, uint32_t id) {
  smart_ptr<TItem> item(new TItem);
  item->kind = kind;
  item->itemId = id;
  item->name = "item name";
  for (std::string& line : item->description) line = "a description line";
  item->classMask = 0xFFFFF;
  item->baseValue = 20;
  item->baseLimit = 60;
  item->powerLevel = 5;
  item->maxDurability = item->durability = 40;
  for (int i = 0; i < TItem::ParamCount; ++i) item->params[i] = static_cast<int16_t>(i - 9);
  items.FileItem(item);
  return item;
}

void ItemPanels(benchmark::State& state) {
  const vorn_test::TempDir dir;
  if (!vorn_bench::StartWithInterfacePacks(state, dir)) return;
  vorn_test::InstallEmptyFieldTables();
  GetStatusManager();  // the class table is read before its flags are set
  TItemManager& items = *InstallEmptyItemManager();
  // Walks the single bits from 1 to 0x80000, 20 classes in all, which together make the 0xFFFFF
  // class mask given to the items and the refined result.
  for (uint32_t bit = 1; bit <= 0x80000; bit <<= 1) GetClassTable()[bit].available = 1;
  TItemRecord result;
  result.itemId = ResultId;
  result.name = "refined";
  result.classMask = 0xFFFFF;
  result.baseRange[0] = 30;
  result.baseLimit = 90;
  items.FileRecord(result);
  TItemRecord material;
  material.itemId = MaterialId;
  material.name = "material";
  items.FileRecord(material);
  std::vector<smart_ptr<TItem>> shown;
  for (int i = 0; i < 1000; ++i) {
    const uint32_t kind = Kinds[i % 9];
    // Kind and id both follow i % 9, so an id always goes with the same kind: 4003 is a weapon,
    // 4004 a ring.
    const uint32_t id = 4000 + static_cast<uint32_t>(i % 9);
    smart_ptr<TItem> item = Filed(items, kind, id);
    if ((kind & TItem::KindEquipment) != 0) {
      item->armourPart = static_cast<uint16_t>(i % 3);
      item->sockets[0] = 1;
      // Sockets refer to their contents by serial, so the fitted skill has to be filed as an item
      // of its own.
      item->socketSerials[0] = Filed(items, TItem::KindSkill, 6001)->serial;
      item->lowerSockets[0] = 1;
      item->lowerSocketSerials[0] = Filed(items, TItem::KindBuildup, MaterialId)->serial;
      // The recipe's material is the id just put in the lower socket, and its result is the record
      // filed above.
      items.AddRecipe({id, ResultId, 100, {MaterialId}});
    }
    shown.push_back(item);
  }
  items.SetEquipped(TItem::KindWeapon, 0, Filed(items, TItem::KindWeapon, 4100));
  items.SetEquipped(TItem::KindRing, 0, Filed(items, TItem::KindRing, 4103));
  for (uint16_t part = 0; part < 3; ++part) {
    smart_ptr<TItem> armour = Filed(items, TItem::KindArmour, 15050);
    armour->armourPart = part;
    items.SetEquipped(TItem::KindArmour, part, armour);
  }
  // A loose material item, apart from those in sockets, to be the other half of the compose
  // preview.
  const uint32_t partner = Filed(items, TItem::KindBuildup, MaterialId)->serial;
  TTextList& list = *GetInterfaceManager()->GetTextList("exp");
  size_t lines = 0;
  for (auto _ : state) {
    for (const smart_ptr<TItem>& item : shown) {
      for (uint16_t mode = 0; mode <= 5; ++mode) {
        // Emptied before each panel so that the size added below counts that panel's lines alone
        // and the list doesn't grow over the run.
        list.clear();
        item->DrawDetail("exp", 80, 336, mode);
        lines += list.size();
      }
      for (uint16_t mode = 0; mode <= 2; ++mode) {
        list.clear();
        item->DrawSynthesisView("exp", 80, 336, mode, partner, 5);
        lines += list.size();
      }
    }
  }
  benchmark::DoNotOptimize(lines);
  // Each pass draws 6 detail and 3 compose panels per item, 9,000 in all. The inverted rate turns
  // that into seconds per panel: a pass of 90 ms would show as 10 us.
  state.counters["panel"] =
      benchmark::Counter(static_cast<double>(shown.size() * 9), benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
  list.clear();
  ReleaseItemManager();
}

}  // namespace

BENCHMARK(ItemPanels)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
