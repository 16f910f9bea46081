// RebuildAllStock of the sample's three shops (the weapon shop, the item shop
// and the blacksmith's shop) over 1,000 guard rows: 300 each of weapons,
// rings and armour, 50 items and 50 reinforcement items, all stockable, with
// 3,000 items filed in storage. Goal: at most 3 ms of CPU time.
#include <benchmark/benchmark.h>

#include "Item/TItemManager.h"
#include "Shop/TShopManager.h"
#include "Status/TStatusManager.h"
#include "formats/shop_table_writer.h"
#include "support/empty_field_tables.h"
#include "support/memory_stream.h"

namespace {

using namespace vorn_tools;

// Files one record under the id; the setup below does this before any item of that id is made. The
// name and the ranges, 1 to 9 and 40 to 80, are the same for each record, so the families differ
// in id and kind alone.
void File(TItemManager& items, uint32_t id, uint32_t kind) {
  TItemRecord record;
  record.itemId = id;
  record.kind = kind;
  record.name = "item";
  record.paramRanges[0][0] = 1;
  record.paramRanges[0][1] = 9;
  record.durabilityRange[0] = 40;
  record.durabilityRange[1] = 80;
  items.FileRecord(record);
}

void RebuildAllStock(benchmark::State& state) {
  vorn_test::InstallEmptyFieldTables();
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  hero.Reset();
  hero.GetCurrentClass().classBit = 0x1;
  hero.GetCurrentClass().level = 10;
  TItemManager& items = *InstallEmptyItemManager();
  std::vector<ShopGuardTableRow> guards;
  const struct {
    uint32_t firstId, count, kind;
  } families[] = {{10001, 300, TItem::KindWeapon}, {20001, 300, TItem::KindRing}, {30001, 300, TItem::KindArmour},
                  {1, 50, TItem::KindPlain}, {5001, 50, TItem::KindBuildup}};
  for (const auto& family : families) {
    for (uint32_t k = 0; k < family.count; ++k) {
      File(items, family.firstId + k, family.kind);
      // The second column cycles through 1 to 8: k = 7 gives 8 and k = 8 starts again at 1. Its
      // highest value equals the level set below, so keep the two in step.
      guards.push_back({family.firstId + k, static_cast<uint8_t>(1 + k % 8)});
    }
  }
  // The ids wrap after 300, from 10300 back to 10001, so storage holds ten of each weapon. The
  // weapons' records must already be filed.
  for (uint32_t k = 0; k < 3000; ++k) items.AddToStorage(items.CreateItem(10001 + k % 300));
  TShopManager shops;
  auto shopTable = vorn_test::MemoryStreamOf(MakeShopTable(
      {{1, "武器屋", {1, 1, 1, 0, 0}}, {2, "道具屋", {0, 0, 0, 1, 1}}, {3, "鍛冶屋の店", {1, 1, 1, 1, 1}}}));
  auto expTable = vorn_test::MemoryStreamOf(MakeShopExpTable({{1, 100}, {2, 200}}));
  auto guardTable = vorn_test::MemoryStreamOf(MakeShopGuardTable(guards, false));
  shops.ReadTables(shopTable, expTable, guardTable);
  shops.SetLevel(8);
  for (auto _ : state) shops.RebuildAllStock();
  // Summed once after the loop, so this is the stock of the last rebuild and not a total over the
  // iterations.
  size_t stocked = 0;
  for (const auto& [id, shop] : shops.GetShops()) stocked += shop.GetStock().size();
  state.counters["stocked"] = static_cast<double>(stocked);
  // Anything that repeated rebuilds leave filed shows here as a count above the 3,000 stored
  // items.
  state.counters["filed"] = static_cast<double>(items.GetAllItems().size());
  // Comes after the counters, which still read the manager through `items`.
  ReleaseItemManager();
}

}  // namespace

BENCHMARK(RebuildAllStock)->Unit(benchmark::kMillisecond);
