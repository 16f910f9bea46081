/*
 * Loads the shop tables, keeps the shared experience and level, and draws each shop's stock from
 * them. A draw runs from GetCandidates, which filters the guard list by limit level, age and the
 * shop's category flags, to BuildStock, which sorts the ids by category and creates real items.
 * AddExperience can raise the level but leaves the stocks alone, so the caller must redraw them
 * for the new level to show. The manager is reached through GetShopManager, which loads the tables
 * on first use.
 */
#include "Shop/TShopManager.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Common/vornRandom.h"
#include "Common/vornString.h"
#include "Global/SaveStream.h"
#include "Global/SharedServices.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

VTL::smart_ptr<TShopManager> shopManager;

// The experience an item is worth by how far its required level stands from
// the shop level (index = required - shop level + 7, within 0..15).
constexpr uint16_t PointsTable[16] = {0, 10, 30, 50, 60, 80, 90, 100, 120, 160, 200, 200, 160, 100, 50, 0};

// The buying categories in the order a stock is drawn, with the kind each
// admits; their flags stand in the shop record in the same order.
constexpr uint32_t CategoryKinds[TShopRecord::CategoryCount] = {TItem::KindWeapon, TItem::KindRing, TItem::KindArmour,
                                                               TItem::KindPlain, TItem::KindBuildup};
// The index of KindPlain in CategoryKinds, to be kept in step with that order; BuildStock offers
// this category whole instead of picking from it.
constexpr size_t ItemsCategory = 3;
// Items of these ids are offered three at a time.
constexpr uint32_t TripledItemIds = 8;

// The category of a kind, or CategoryCount for a kind no category admits.
size_t CategoryOf(uint32_t kind) {
  // For an unlisted kind the search ends at the array's end, whose distance is CategoryCount;
  // callers compare against it before using the result as an index.
  const auto* found = std::find(std::begin(CategoryKinds), std::end(CategoryKinds), kind);
  return static_cast<size_t>(found - std::begin(CategoryKinds));
}

bool IsEquipmentKind(uint32_t kind) {
  return kind == TItem::KindWeapon || kind == TItem::KindRing || kind == TItem::KindArmour;
}

// Parses the whole table or raises, naming it and the row the damage stops in.
template <class Reader>
void ParseWhole(Reader& reader, Common::IByteStream& stream, const char* name) {
  if (reader.Parse(stream)) return;
  throw Common::CException(
      Common::MakeString("%s: the table is damaged in row %lu (%lu rows read)", name,
                         static_cast<unsigned long>(reader.GetRows().size() + 1),
                         static_cast<unsigned long>(reader.GetRows().size())),
      __FILE__, __LINE__);
}

VTL::smart_ptr<Common::IByteStream> OpenTable(Utility::CFileSystemManager& fileSystems, const char* name) {
  VTL::smart_ptr<Common::IByteStream> stream = fileSystems.OpenByName(name);
  if (!stream) Common::RaiseNotFound(name, Common::MountedArchives, __FILE__, __LINE__);
  return stream;
}

}  // namespace

void TShopManager::LoadTables(Utility::CFileSystemManager& fileSystems) {
  const VTL::smart_ptr<Common::IByteStream> shopTable = OpenTable(fileSystems, ShopTableName);
  const VTL::smart_ptr<Common::IByteStream> expTableFile = OpenTable(fileSystems, ExpTableName);
  const VTL::smart_ptr<Common::IByteStream> guardTable = OpenTable(fileSystems, GuardTableName);
  ReadTables(*shopTable, *expTableFile, *guardTable);
}

// The three tables are parsed into local readers before a member is touched, so damage in the last
// one still leaves the manager's data as it was.
void TShopManager::ReadTables(Common::IByteStream& shopTable, Common::IByteStream& expTableFile,
                              Common::IByteStream& guardTable) {
  TShopTableReader shopRows;
  TShopExpTableReader expRows;
  TShopGuardTableReader guardRows;
  ParseWhole(shopRows, shopTable, ShopTableName);
  ParseWhole(expRows, expTableFile, ExpTableName);
  ParseWhole(guardRows, guardTable, GuardTableName);
  // A later row of the same shop or level replaces the earlier one.
  for (const TShopRecord& row : shopRows.GetRows()) shops[row.id] = row;
  for (const TShopExpRecord& row : expRows.GetRows()) expTable[row.level] = row;
  // Unlike the two maps, the guard list keeps repeated rows, and an id listed twice can be a
  // candidate twice.
  guardList.insert(guardList.end(), guardRows.GetRows().begin(), guardRows.GetRows().end());
}

// The pointer leads into the map and stays valid as long as the shop's entry does; redrawing the
// stock does not move the record.
TShopRecord* TShopManager::GetShop(uint32_t shopId) {
  const auto found = shops.find(shopId);
  if (found != shops.end()) return &found->second;
  Common::WriteLogLine(
      Common::MakeString("TShopManager::GetShop: %s has no shop %lu", ShopTableName, static_cast<unsigned long>(shopId)),
      "unknown shop");
  return nullptr;
}

void TShopManager::Save(Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, experience);
  WRITE_SAVE_VALUE(uint8_t, stream, level);
}

// The order and widths must match Save. Stocks are untouched here, so they still reflect the
// earlier level until they are rebuilt.
void TShopManager::Load(Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file shop block");
  experience = in.U32("shop experience");
  level = in.U8("shop level");
}

// The values are read solely to move the stream past the block, and a truncated block is noticed
// here as in Load.
void TShopManager::SkipSave(Common::IByteStream& stream) const {
  TCheckedReader in(stream, "imported save file shop block");
  in.U32("shop experience");
  in.U8("shop level");
}

void TShopManager::Reset() {
  experience = 0;
  level = 1;
  for (auto& [id, shop] : shops) shop.ClearStock();
}

void TShopManager::RebuildAllStock() {
  for (auto& [id, shop] : shops) BuildStock(shop);
}

// The comparison is made in 32 bits, so a large hero level is not cut before it; the result cannot
// exceed the shop level and so fits the byte.
uint8_t TShopManager::LimitLevel() const {
  const uint32_t heroLevel = GetStatusManager()->GetHeroStatus()->GetLevel();
  return static_cast<uint8_t>(std::min<uint32_t>(level, heroLevel));
}

// At level 1 an ordinary shop picks 10 pieces and at level 8 it picks 11. The blacksmith's count
// is random: 1 to 5 below level 10, 1 to 6 at level 10.
uint32_t TShopManager::PickCount(const TShopRecord& record) const {
  if (record.id != BlackSmithShopId) return level / 8u + 10u;
  return Common::GetRandom().Next() % (level / 10u + 5u) + 1u;
}

void TShopManager::GetCandidates(uint32_t shopId, std::vector<uint32_t>& out) {
  const TShopRecord* record = GetShop(shopId);
  if (record == nullptr) return;
  const TItemManager& items = *GetItemManager();
  for (const TShopGuardRecord& row : guardList) {
    const uint8_t limit = LimitLevel();
    if (limit < row.level) continue;
    const TItemRecord* item = items.GetItemRecord(row.itemId);  // an id without a record is logged there
    if (item == nullptr) continue;
    // Old equipment leaves the weapon and item shops; the blacksmith's shop keeps it.
    if (row.level + 10u < limit && IsEquipmentKind(item->kind) && shopId != BlackSmithShopId) continue;
    const size_t category = CategoryOf(item->kind);
    // A kind outside the five categories passes this test and is appended; BuildStock leaves it
    // out when it sorts the ids.
    if (category < TShopRecord::CategoryCount && record->categoryFlags[category] == 0) continue;
    out.push_back(row.itemId);
  }
}

void TShopManager::BuildStock(TShopRecord& record) {
  TItemManager& items = *GetItemManager();
  TShopRecord::Stock old;
  // The stock is swapped out first, so the record is already empty while the old items are deleted
  // and the new ones are filed into it.
  old.swap(record.stock);
  for (auto& [serial, item] : old) items.DeleteItem(item);

  std::vector<uint32_t> candidates;
  GetCandidates(record.id, candidates);
  std::vector<uint32_t> lists[TShopRecord::CategoryCount];
  for (uint32_t id : candidates) {
    // The record is dereferenced unchecked because GetCandidates has already dropped ids without
    // one.
    const size_t category = CategoryOf(items.GetItemRecord(id)->kind);
    if (category < TShopRecord::CategoryCount) lists[category].push_back(id);
  }

  // The ids in the stock so far; the stock only grows while it is drawn.
  std::set<uint32_t> present;
  std::vector<uint32_t> remaining;
  const auto file = [&](uint32_t id) {
    record.PutInStock(items.CreateItem(id));
    present.insert(id);
  };
  for (size_t category = 0; category < TShopRecord::CategoryCount; ++category) {
    const std::vector<uint32_t>& list = lists[category];
    if (category == ItemsCategory) {
      for (uint32_t id : list) {
        // The copies are separate items, each created on its own, so three pieces of one id fill
        // three stock entries.
        for (int copy = 0; copy < (id <= TripledItemIds ? 3 : 1); ++copy) file(id);
      }
      continue;
    }
    const uint32_t count = PickCount(record);
    for (uint32_t pick = 0; pick < count; ++pick) {
      // The ids not yet in stock are gathered again for every pick. With 4 distinct candidates and
      // a count of 10, the first four picks take each id once and the other six repeat ids from
      // the full list at random.
      remaining.clear();
      for (uint32_t id : list) {
        if (present.count(id) == 0) remaining.push_back(id);
      }
      const std::vector<uint32_t>& from = remaining.empty() ? list : remaining;
      // A category without candidates offers nothing; this also keeps the modulo below from
      // dividing by zero.
      if (from.empty()) continue;
      file(from[Common::GetRandom().Next() % from.size()]);
    }
  }
}

// The item is looked up before the level is tested, so an unknown serial raises even at the
// maximum level. At that level nothing is added and the answer is 0.
uint32_t TShopManager::AddExperience(uint32_t serial) {
  const TItemManager::ItemPtr found = GetItemManager()->GetItem(serial);
  const TItem& item = *found;  // a serial not filed raises CNullPointerException "null"
  if (level >= MaxLevel) return 0;
  // At shop level 3 an item needing level 5 gives index 9 and 160 points. The signed 64-bit sum
  // may go negative: level 10 and a required level of 1 give -2, clamped to index 0 and 0 points.
  const int64_t index = std::clamp<int64_t>(static_cast<int64_t>(item.requiredLevel) - level + 7, 0, 15);
  const uint32_t points = PointsTable[index];
  experience += points;
  const auto row = expTable.find(level);
  // The row of the current level holds the total experience needed to leave it. One call raises
  // the level once at most, even if the total would also satisfy the next row; without a row the
  // level stays.
  if (row != expTable.end() && row->second.experience <= experience) ++level;
  return points;
}

// A later GetShopManager call would make a new manager, with experience 0 and level 1.
void ReleaseShopManager() { shopManager.reset(); }

TShopManager* InstallShopManager(TShopManager* manager) {
  shopManager = VTL::smart_ptr<TShopManager>(manager);
  return manager;
}

TShopManager* GetShopManager() {
  if (!shopManager) {
    if (!ResourceFileSystems) Common::RaiseNotFound(TShopManager::ShopTableName, Common::MountedArchives, __FILE__, __LINE__);
    // The new manager is held locally until its tables are read. If loading raises, the singleton
    // stays empty and the next call tries again.
    VTL::smart_ptr<TShopManager> made(new TShopManager);
    made->LoadTables(*ResourceFileSystems);
    shopManager = made;
  }
  return shopManager.operator->();
}
