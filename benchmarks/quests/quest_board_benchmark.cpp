// RefreshBoard over 300 requests around the hero's level, each with an
// "Item" or "NotItem" board condition (half of them on items nobody holds,
// so the bag and storage are searched to their end), with 56 items in the
// bag and 2,000 in storage. Goal: at most 2 ms of CPU time.
#include <benchmark/benchmark.h>

#include "Global/SharedServices.h"
#include "Item/TItemManager.h"
#include "Quest/TQuestManager.h"
#include "Status/TStatusManager.h"
#include "formats/quest_table_writer.h"
#include "support/empty_field_tables.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace {

using namespace vorn_tools;

void RefreshBoard(benchmark::State& state) {
  vorn_test::TempDir dir;
  std::vector<QuestTableRow> rows;
  for (uint32_t id = 1; id <= 300; ++id) {
    QuestTableRow row;
    row.id = id;
    row.name = "依頼";
    row.level = 1 + id % 10;
    // Held ids 1-100, unheld 1001-1100.
    const uint32_t item = id % 2 == 0 ? 1 + id % 100 : 1001 + id % 100;
    row.boardCondition = (id % 4 < 2 ? "Item:" : "NotItem:") + std::to_string(item);
    rows.push_back(row);
  }
  vorn_test::ArchiveFiles files = vorn_test::EmptyBattleTables();
  files.emplace_back(TQuestManager::TableName, MakeQuestTable(rows));
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, files, "quest.cr");
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  hero.Reset();
  hero.GetCurrentClass().classBit = 0x1;
  hero.GetCurrentClass().level = 5;
  TItemManager& items = *InstallEmptyItemManager();
  for (uint32_t id = 1; id <= 100; ++id) {
    TItemRecord record;
    record.itemId = id;
    record.kind = TItem::KindPlain;
    items.FileRecord(record);
  }
  for (uint32_t k = 0; k < 56; ++k) items.PutInBag(items.CreateItem(1 + k % 100));
  for (uint32_t k = 0; k < 2000; ++k) items.AddToStorage(items.CreateItem(1 + (k * 7) % 100));
  ReleaseQuestManager();
  TQuestManager& manager = *GetQuestManager();
  for (auto _ : state) {
    manager.board.clear();
    manager.RefreshBoard();
  }
  state.counters["requests"] = static_cast<double>(manager.quests.size());
  state.counters["board"] = static_cast<double>(manager.board.size());
  ReleaseQuestManager();
  ReleaseItemManager();
  ResourceFileSystems.reset();
}

}  // namespace

BENCHMARK(RefreshBoard)->Unit(benchmark::kMillisecond);
