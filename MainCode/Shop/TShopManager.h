// The shops' data: one record per shop with its stock of real items, the
// levels of the shared shop level, the list of stockable items, and the shop
// experience and shop level that all shops share. Stocks are drawn for the
// limit level (the smaller of the shop level and the hero's level) and are
// not saved: the game shell rebuilds them after a load, a new game and a
// night's rest; only the experience and the level are in the save file.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Common/vornByteStream.h"
#include "Shop/TShopRecord.h"
#include "Shop/TShopTables.h"
#include "Utility/vornFileSystemManager.h"

class TShopManager {
 public:
  using ShopMap = std::map<uint32_t, TShopRecord>;
  using ExpTable = std::map<uint8_t, TShopExpRecord>;
  using GuardList = std::list<TShopGuardRecord>;

  static constexpr const char* ShopTableName = "ShopTable.tbl";
  static constexpr const char* ExpTableName = "ShopExpTable.tbl";
  static constexpr const char* GuardTableName = "ShopGuardTable.tbl";
  // The shop level rises through experience up to this.
  static constexpr uint8_t MaxLevel = 10;
  // The blacksmith's shop draws how many pieces of each category it offers.
  static constexpr uint32_t BlackSmithShopId = 3;

  TShopManager() = default;
  virtual ~TShopManager() = default;

  // Reads the three tables through the file systems. A table they do not
  // hold, or one damaged before its end, raises CException naming the file
  // (and the row it stops in); nothing of a failed read is kept.
  void LoadTables(vornSDK::Utility::CFileSystemManager& fileSystems);
  // The same from three streams (a failure names the table).
  void ReadTables(vornSDK::Common::IByteStream& shopTable, vornSDK::Common::IByteStream& expTable,
                  vornSDK::Common::IByteStream& guardTable);

  // The record of the id; null (logged) for an id the shop table lacks.
  TShopRecord* GetShop(uint32_t shopId);
  const ShopMap& GetShops() const { return shops; }
  const ExpTable& GetExpTable() const { return expTable; }
  const GuardList& GetGuardList() const { return guardList; }

  // The shop block: u32 shop experience, u8 shop level (5 bytes).
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Reads the block back; a block cut short raises.
  void Load(vornSDK::Common::IByteStream& stream);
  // Reads past another chapter's shop block, which is not carried over.
  void SkipSave(vornSDK::Common::IByteStream& stream) const;
  // New game: experience 0, level 1, every stock emptied.
  void Reset();

  // Every shop's stock drawn anew, in shop-id order.
  void RebuildAllStock();
  // The shop's old stock deleted, a new one drawn (items of kind 1 all
  // offered, the other categories `count` picks each, distinct while the
  // candidates last).
  void BuildStock(TShopRecord& record);
  // Appends the ids the shop may stock now, in guard-list order.
  void GetCandidates(uint32_t shopId, std::vector<uint32_t>& out);
  // Adds the experience handing the item of the serial to the alchemist is
  // worth and may raise the level by one; answers the points added.
  uint32_t AddExperience(uint32_t serial);

  uint32_t GetExperience() const { return experience; }
  uint8_t GetLevel() const { return level; }
  void SetExperience(uint32_t value) { experience = value; }
  void SetLevel(uint8_t value) { level = value; }

 private:
  // The smaller of the shop level and the hero's level.
  uint8_t LimitLevel() const;
  // How many pieces one equipment or reinforcement category of the shop offers.
  uint32_t PickCount(const TShopRecord& record) const;

  ShopMap shops;
  ExpTable expTable;
  GuardList guardList;
  uint32_t experience = 0;
  uint8_t level = 1;
};

// The singleton: made on first use with its tables read; a failed read
// raises and leaves no manager.
TShopManager* GetShopManager();
// The release at the end of the process.
void ReleaseShopManager();
// Tests: the manager in the singleton's place (taken in ownership).
TShopManager* InstallShopManager(TShopManager* manager);
