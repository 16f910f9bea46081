/*
 * Sets up and tears down the process-wide managers around each request test, and builds the
 * request table that a test describes row by row. Row collects rows in memory; Load writes them
 * into an archive, mounts it and makes a new manager from it, so rows must be added before Load.
 */
#include "quest_fixture.h"

#include "Event/TEventManager.h"
#include "Global/SharedServices.h"
#include "Status/TStatusManager.h"
#include "support/empty_field_tables.h"
#include "support/mounted_archive.h"

namespace quest_test {

QuestTest::QuestTest() {
  ReleaseQuestManager();
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, vorn_test::EmptyBattleTables(), "battle.cr");
  GetStatusManager()->GetHeroStatus()->Reset();
  GetEventManager()->Reset();
  // Comes after the status reset, which would otherwise undo the level and class.
  Hero(1);
  items = InstallEmptyItemManager();
}

QuestTest::~QuestTest() {
  ReleaseQuestManager();
  ReleaseItemManager();
  GetEventManager()->Reset();
  // The mounts are dropped before the temporary directory member, which is destroyed after this
  // body.
  ResourceFileSystems.reset();
  GetStatusManager()->GetHeroStatus()->Reset();
}

void QuestTest::Record(uint32_t id, uint32_t kind) {
  TItemRecord record;
  record.itemId = id;
  record.kind = kind;
  items->FileRecord(record);
}

void QuestTest::Hero(uint32_t level, uint32_t classBit) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  hero.GetCurrentClass().classBit = classBit;
  hero.GetCurrentClass().level = level;
}

vorn_tools::QuestTableRow& QuestTest::Row(uint32_t id, uint32_t level, const std::string& board,
                                          const std::string& cls, const std::string& clear,
                                          const std::string& reward) {
  vorn_tools::QuestTableRow row;
  row.id = id;
  row.name = "依頼" + std::to_string(id);
  row.level = level;
  row.boardCondition = board;
  row.classCondition = cls;
  row.clearCondition = clear;
  row.reward = reward;
  row.description = {"一行目", "二行目", "三行目", "四行目"};
  rows.push_back(row);
  // The reference points into the vector, and the next Row call may move its elements, so it must
  // be used before then.
  return rows.back();
}

TQuestManager& QuestTest::Load() {
  vorn_test::ArchiveFiles files = vorn_test::EmptyBattleTables();
  files.emplace_back(TQuestManager::TableName, vorn_tools::MakeQuestTable(rows));
  // The earlier archive is still mounted while the new one is written, so each gets its own name:
  // quest0.cr, quest1.cr and so on.
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, files, "quest" + std::to_string(archives++) + ".cr");
  // Without the release, GetQuestManager would hand back the manager made from the earlier table.
  ReleaseQuestManager();
  return *GetQuestManager();
}

std::vector<uint32_t> QuestTest::BagIds() const {
  std::vector<uint32_t> ids;
  for (const auto& [serial, item] : items->GetBag()) ids.push_back(item->itemId);
  return ids;
}

uint32_t QuestTest::AddToBag(uint32_t id) {
  const TItemManager::ItemPtr item = items->CreateItem(id);
  items->PutInBag(item);
  return item->serial;
}

uint32_t QuestTest::AddToStorage(uint32_t id) {
  const TItemManager::ItemPtr item = items->CreateItem(id);
  items->AddToStorage(item);
  return item->serial;
}

}  // namespace quest_test
