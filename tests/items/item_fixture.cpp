#include "item_fixture.h"

#include "Char/SocketRecords.h"
#include "Global/SharedServices.h"
#include "Status/TStatusManager.h"
#include "support/empty_field_tables.h"
#include "support/mounted_archive.h"

namespace item_test {

using namespace vorn_tools;

ItemTableRow Row(uint32_t id, const char* name) {
  ItemTableRow row;
  row.id = id;
  row.name = name;
  row.classFlags[0] = 1;
  return row;
}

ItemTableRow WeaponRow(uint32_t id, uint16_t base, uint16_t limit, uint32_t level) {
  ItemTableRow row = Row(id, "weapon");
  row.weaponKindName = "剣";
  row.base = {base, base};
  row.baseLimit = limit;
  row.powerLevel = level;
  row.durability = {40, 40};
  return row;
}

vornSDK::Common::CMemoryStream SaveStream() {
  using vornSDK::Common::CMemoryStream;
  return CMemoryStream(64, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
}

vorn_tools::Bytes Contents(vornSDK::Common::CMemoryStream& stream) {
  const uint8_t* bytes = stream.GetBuffer().get();
  return vorn_tools::Bytes(bytes, bytes + stream.GetSize());
}

void Rewind(vornSDK::Common::CMemoryStream& stream) { stream.Seek(0, FILE_BEGIN); }

ItemTest::ItemTest() {
  ReleaseItemManager();
  Mount();  // the status manager's tables, empty, for its first use
  GetStatusManager()->GetHeroStatus()->Reset();
  THeroStatus& hero = Hero();
  hero.GetCurrentClass().classBit = 0x1;
  hero.GetCurrentClass().level = 1;
}

ItemTest::~ItemTest() {
  ReleaseItemManager();
  ResourceFileSystems.reset();
  ClearSocketRecords();
  GetStatusManager()->GetHeroStatus()->Reset();
}

THeroStatus& ItemTest::Hero() { return *GetStatusManager()->GetHeroStatus(); }

void ItemTest::AddStartingRows() {
  for (uint32_t id = 7001; id <= 7501; id += 100) files[ItemTable::Magic].push_back(Row(id, "magic"));
  ItemTableRow body = Row(15050, "body");
  files[ItemTable::Guard].push_back(body);
  // Records for the ten ids the manager puts in the bag as it is made. This
  // synthetic table files them as a spread of kinds of its own: three general
  // items, a reinforcement item, a weapon and a fixed one, hands armour and
  // three rings (the sample's tables make them four weapons and six rings).
  for (uint32_t id : {3250u, 3050u, 3750u}) files[ItemTable::Plain].push_back(Row(id, "potion"));
  files[ItemTable::Buildup].push_back(Row(3550, "stone"));
  files[ItemTable::Wepon].push_back(WeaponRow(4100, 10, 20, 1));
  files[ItemTable::FixWepon].push_back(WeaponRow(4101, 10, 20, 1));
  ItemTableRow hands = Row(4102, "hands");
  hands.armourPart = 1;
  files[ItemTable::Guard].push_back(hands);
  for (uint32_t id : {4103u, 4104u, 4105u}) files[ItemTable::Ring].push_back(Row(id, "ring"));
}

void ItemTest::Mount() {
  vorn_test::ArchiveFiles archive;
  for (int t = 0; t < 12; ++t) {
    archive.emplace_back(ItemTableFileName(static_cast<ItemTable>(t)),
                         MakeItemTable(static_cast<ItemTable>(t), files.tables[t]));
  }
  const std::string skills = RankListText(files.skillRanks), magic = RankListText(files.magicRanks);
  archive.emplace_back("SkillRankId.txt", Bytes(skills.begin(), skills.end()));
  archive.emplace_back("MagicRankId.txt", Bytes(magic.begin(), magic.end()));
  archive.emplace_back("CreateWeponTable.tbl", MakeRecipeTable(files.recipes));
  ResourceFileSystems = vorn_test::OpenArchiveFileSystems(dir, vorn_test::WithEmptyBattleTables(archive), "items" + std::to_string(archives++) + ".cr");
  ASSERT_TRUE(ResourceFileSystems);
}

TItemManager& ItemTest::Load() {
  ReleaseItemManager();
  Mount();
  return *GetItemManager();
}

TItemManager& ItemTest::LoadTablesOnly() {
  Mount();
  TItemManager* manager = InstallEmptyItemManager();
  manager->LoadTables();
  return *manager;
}

}  // namespace item_test
