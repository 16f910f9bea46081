/*
 * Sets up the item and shop services around a test and takes them down again. A test files item
 * records straight into the item manager, but fills the shop, experience and guard rows as plain
 * vectors, which take effect when Load writes them to an archive and has the shop manager made
 * from it. The managers, file systems and hero status outlive a test object, so the destructor
 * releases or resets them.
 */
#include "shop_fixture.h"

#include <string>

#include "Global/SharedServices.h"
#include "Status/TStatusManager.h"
#include "support/empty_field_tables.h"
#include "support/mounted_archive.h"

namespace shop_test {

using namespace vorn_tools;

ShopTest::ShopTest() {
  ReleaseShopManager();
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, vorn_test::EmptyBattleTables(), "battle.cr");
  GetStatusManager()->GetHeroStatus()->Reset();
  HeroLevel(1);
  items = InstallEmptyItemManager();
}

ShopTest::~ShopTest() {
  ReleaseShopManager();
  ReleaseItemManager();
  ResourceFileSystems.reset();
  GetStatusManager()->GetHeroStatus()->Reset();
}

void ShopTest::Record(uint32_t id, uint32_t kind, uint32_t requiredLevel, uint32_t price) {
  TItemRecord record;
  record.itemId = id;
  record.kind = kind;
  record.requiredLevel = requiredLevel;
  record.price = price;
  items->FileRecord(record);
}

void ShopTest::HeroLevel(uint32_t level) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  hero.GetCurrentClass().classBit = 0x1;
  hero.GetCurrentClass().level = level;
}

TShopManager& ShopTest::Load() {
  vorn_test::ArchiveFiles files = vorn_test::EmptyBattleTables();
  files.emplace_back(TShopManager::ShopTableName, MakeShopTable(shops));
  files.emplace_back(TShopManager::ExpTableName, MakeShopExpTable(levels));
  files.emplace_back(TShopManager::GuardTableName, MakeShopGuardTable(guards, false));
  // The counter gives each archive its own name, shop0.cr, then shop1.cr, so one test can call
  // Load many times.
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, files, "shop" + std::to_string(archives++) + ".cr");
  // The manager reads its tables while it is made, so the old one goes and the new one is asked
  // for after the new archive is mounted.
  ReleaseShopManager();
  return *GetShopManager();
}

std::vector<uint32_t> ShopTest::StockIds(uint32_t shopId) const {
  std::vector<uint32_t> ids;
  for (const auto& [serial, item] : GetShopManager()->GetShop(shopId)->GetStock()) ids.push_back(item->itemId);
  return ids;
}

}  // namespace shop_test
