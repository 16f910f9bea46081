// The owner of every item: the item records of the twelve item tables, the
// skill and magic rank lists, the learn lists and the refining recipes, and at
// run time every live item by serial number, the bag, storage, the learned
// skills and magic and the five equipment slots (weapon, ring, body, hands,
// legs; an equipped item stays in the bag). Its block of the save file comes
// first after the header; another chapter's block is read into item images.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/vornByteStream.h"
#include "Item/TItem.h"
#include "Item/TItemImage.h"
#include "Item/TItemRecord.h"
#include "VTL/smart_ptr.h"

class TItemManager {
 public:
  using ItemPtr = vornSDK::VTL::smart_ptr<TItem>;
  using ItemMap = std::map<uint32_t, ItemPtr>;
  // Listed items by their sort key; items of one key in filing order.
  using ItemList = std::multimap<uint32_t, ItemPtr>;
  // The same order as (key, item) pairs in a vector the caller keeps, so that
  // listing again every frame allocates nothing once it has grown.
  using SortedItems = std::vector<std::pair<uint32_t, const ItemPtr*>>;
  // Group number -> socket level -> item ids in file order.
  using RankList = std::map<uint32_t, std::map<uint8_t, std::vector<uint32_t>>>;
  using RecipeMap = std::map<uint32_t, std::vector<TCreateWeponRecord>>;
  // Class bit -> (level, item id) in the order the tables gave them.
  using LearnList = std::map<uint32_t, std::vector<std::pair<uint16_t, uint32_t>>>;

  // Where ListItems and CountItems look: the bag, storage, or the bag with
  // the equipped items at their id's place.
  static constexpr uint8_t ListBag = 0;
  static constexpr uint8_t ListStorage = 1;
  static constexpr uint8_t ListBagById = 2;
  static constexpr uint32_t PocketSize = 8;
  static constexpr uint32_t GeneralPocketWithPassive = 12;
  // Storage takes a kind while it holds fewer matching items than this.
  static constexpr uint32_t StorageLimit = 255;

  TItemManager() = default;
  virtual ~TItemManager() = default;

  // ---- tables (load on first use) ----
  // Reads the twelve item tables, the two rank lists and the recipe table
  // through the game's file systems. A file no file system holds raises,
  // naming it; so does a rank-list id without a record.
  void LoadTables();
  void AddLearnEntry(uint32_t classBit, uint16_t level, uint32_t itemId);
  // The record of the id, or null (logged) when the tables have none.
  const TItemRecord* GetItemRecord(uint32_t itemId) const;
  // Every record of the tables by id.
  const std::map<uint32_t, vornSDK::VTL::smart_ptr<TItemRecord>>& GetItemRecords() const { return records; }
  // Files a copy of the record under its id (table loading, and tests).
  void FileRecord(const TItemRecord& record);
  // Reads a rank list text ("group ids… eof", white space between words).
  void ReadRankList(const std::string& text, RankList& list) const;
  const RankList& GetSkillRanks() const { return skillRanks; }
  const RankList& GetMagicRanks() const { return magicRanks; }
  RankList& GetSkillRanks() { return skillRanks; }
  RankList& GetMagicRanks() { return magicRanks; }
  const RecipeMap& GetRecipes() const { return recipes; }
  void AddRecipe(const TCreateWeponRecord& recipe) { recipes[recipe.baseId].push_back(recipe); }
  const LearnList& GetLearnList() const { return learnList; }
  // The starting learned set, worn body armour and bag of a new game.
  void GiveStartingItems();

  // ---- making items ----
  // Copies the record's fixed data; with `roll` also rolls the values and
  // sockets from its ranges, in the shared generator's fixed draw order.
  void SetUpItem(const TItemRecord& record, TItem& item, bool roll);
  // A new rolled item of the id (ids 1-99 become their extra-dungeon twins
  // while the hero is in the extra-dungeon class), filed.
  ItemPtr CreateItem(uint32_t itemId);
  // An item (and its socket items) read from a save block, filed.
  ItemPtr LoadItem(vornSDK::Common::IByteStream& stream);
  // An item (and its socket items) made from the image under the key, filed.
  ItemPtr CreateItemFromImage(uint32_t key, const TItemImageMap& images);
  // The item refining the item of the serial yields, filed; the refined item
  // is left where it is.
  ItemPtr CreateRefinedItem(uint32_t serial);

  // ---- lookup ----
  ItemPtr GetItem(uint32_t serial) const;
  const ItemMap& GetBag() const { return bag; }
  const ItemMap& GetStorage() const { return storage; }
  const ItemMap& GetLearned() const { return learned; }
  // Files a made skill or magic item among the learned ones.
  void AddLearned(const ItemPtr& item) { learned[item->serial] = item; }
  const ItemMap& GetAllItems() const { return allItems; }
  bool HasItemInBag(uint32_t itemId) const;
  bool HasItemInStorage(uint32_t itemId) const;
  bool HasItem(uint32_t itemId) const { return HasItemInBag(itemId) || HasItemInStorage(itemId); }
  bool IsInBag(uint32_t serial) const { return bag.count(serial) != 0; }
  bool IsInStorage(uint32_t serial) const { return storage.count(serial) != 0; }
  // The item in the slot of the kind (8 weapon, 16 ring, 32 armour of the
  // part); empty when nothing is worn there or for any other kind.
  ItemPtr GetEquipped(uint32_t kind, uint32_t part) const;
  // Puts the item into the slot directly (no wear test, no model change); an
  // empty holder empties it. For loading and tests.
  void SetEquipped(uint32_t kind, uint32_t part, ItemPtr item);
  bool IsEquipped(const TItem& item) const;
  // IsEquipped of the filed item; a serial not filed raises CNullPointerException.
  bool IsEquippedBySerial(uint32_t serial) const;

  // ---- counting and room ----
  uint32_t CountItems(uint32_t mask, uint8_t where) const;
  uint32_t CountStorageItems(uint32_t mask) const { return CountItems(mask, ListStorage); }
  // 12 while the hero has passive 1, else 8.
  uint16_t GetGeneralPocketSize() const;
  bool HasRoom(uint32_t kind) const;
  bool HasStorageRoom(uint32_t mask) const { return CountStorageItems(mask) < StorageLimit; }

  // ---- adding and moving ----
  // Files the item in the all-items map only (an item held elsewhere).
  void FileItem(const ItemPtr& item);
  // Into the bag when its pocket has room; false, bag unchanged, otherwise.
  bool AddToBag(const ItemPtr& item);
  bool AddToBagBySerial(uint32_t serial) { return AddToBag(GetItem(serial)); }
  // Into the bag without the pocket test (a loaded bag keeps what was saved).
  void PutInBag(const ItemPtr& item);
  // Into storage; no room test.
  bool AddToStorage(const ItemPtr& item);
  // Into the all-items map and storage.
  bool FileIntoStorage(const ItemPtr& item);
  // From bag to storage and back; no room test. A worn item leaves its slot.
  bool MoveToStorage(uint32_t serial);
  bool MoveToBag(uint32_t serial);
  // Gives the player a filed item: bag, else storage, else discarded, each
  // announced (when asked) at once or as a notice command after the queued
  // commands.
  void GiveItem(const ItemPtr& item, bool announce, bool asCommand);
  // The end of a giving for an item whose bag pocket is full: storage, else
  // discarded, each announced (when asked) as GiveItem does.
  void StoreOrDiscard(const ItemPtr& item, bool announce, bool asCommand);
  void GiveItemBySerial(uint32_t serial, bool announce, bool asCommand) {
    GiveItem(GetItem(serial), announce, asCommand);
  }

  // ---- listing ----
  // Empties `out`, then lists from position `start` (at most `count`
  // entries, 0 for all) the items of `where` matching the mask: equipped
  // items first by armour part (where 2: at their id), the others by item
  // id. Skill and magic masks list the learned map.
  void ListItems(ItemList& out, uint32_t mask, uint8_t where, uint32_t start, uint16_t count) const;
  // Every item ListItems would list, in its order; the pointers stay valid
  // until the bag, storage or learned map changes.
  void SortItems(SortedItems& out, uint32_t mask, uint8_t where) const;

  // ---- removing and deleting ----
  // Out of the bag, else storage (a worn item leaves its slot); still filed.
  void RemoveFromInventory(uint32_t serial);
  void RemoveFromInventory(const ItemPtr& item) { RemoveFromInventory(item->serial); }
  // Out of bag or storage and the all-items map, with the items in the
  // sockets of equipment; a worn item leaves its slot first.
  void DeleteItemBySerial(uint32_t serial);
  void DeleteItem(const ItemPtr& item) { DeleteItemBySerial(item->serial); }
  // Deletes the oldest bag item of the id; false when the bag has none.
  bool DeleteFirstFromBag(uint32_t itemId);

  // ---- equipment ----
  // Into its slot when the hero's current class may wear it (class bit in
  // the mask, class level at least the required level); the hero's model
  // follows. False for other kinds and a failed wear test.
  bool Equip(const ItemPtr& item);
  bool EquipBySerial(uint32_t serial) { return Equip(GetItem(serial)); }
  void Unequip(uint32_t serial);
  void UnequipAll();
  // Leaving the extra dungeon: its items (flagged, and ids 101-199) go.
  void RemoveExtraDungeonItems();
  void RemoveExtraClassItems();

  // ---- learning ----
  // Teaches what the learn list of the class allows at the level, appending
  // a line per learned item; true when the lines hold any.
  bool LearnForLevel(std::list<std::string>& lines, uint32_t classBit, uint16_t level);

  // ---- refining and repair ----
  uint32_t GetRefineResult(uint32_t serial) const;
  uint32_t GetRefinePrice(uint32_t serial) const;
  bool GetRecipeTexts(uint16_t position, uint32_t baseId, std::string& result, std::string (&materials)[5]) const;
  uint32_t GetRepairAllPrice() const;
  void RepairAll();

  // ---- carried-over items ----
  // Takes the selected images over into storage; true.
  bool ImportImagesToStorage(const TItemImageMap& selection, const TItemImageMap& images);

  // ---- the save block ----
  // Five slots (u8 present, then the item), then bag (the unworn items),
  // storage and learned (u32 count, the items).
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Replaces every item by those of a save block; a block cut short raises.
  void Load(vornSDK::Common::IByteStream& stream);
  // Another chapter's block into images: `all` every image, `top` the worn,
  // bag and storage items.
  void ReadSaveImages(vornSDK::Common::IByteStream& stream, TItemImageMap& all, TItemImageMap& top) const;
  // One item block into an image, filed in the current image map.
  static vornSDK::VTL::smart_ptr<TItemImage> ReadItemImage(vornSDK::Common::IByteStream& stream);

  // New game: the singleton is released and made again.
  static void Reset();

 private:
  const TItemRecord& RecordOf(uint32_t itemId) const;
  const ItemPtr* SlotOf(uint32_t kind, uint32_t part) const;
  ItemPtr* SlotOf(uint32_t kind, uint32_t part);
  void EmptySlotsHolding(uint32_t serial);
  void EraseFromBoth(ItemMap& from, bool (*drop)(const TItem&));
  uint32_t MatchRecipe(uint32_t serial, bool price) const;

  ItemPtr weapon;
  ItemPtr ring;
  ItemPtr armour[3];
  ItemMap bag;
  ItemMap storage;
  ItemMap learned;
  ItemMap allItems;
  std::map<uint32_t, vornSDK::VTL::smart_ptr<TItemRecord>> records;
  RankList skillRanks;
  RankList magicRanks;
  LearnList learnList;
  RecipeMap recipes;
};

// The singleton, made on first use: the tables are read and the starting
// items given. A failed load leaves no manager behind.
TItemManager* GetItemManager();
// The singleton when it exists, else null (nothing is made).
TItemManager* PeekItemManager();
void ReleaseItemManager();
// Tests: an empty manager (no tables, no items) in the singleton's place.
TItemManager* InstallEmptyItemManager();

// The roll of a value in lo..hi: no draw when equal; hi < lo draws once and
// answers hi.
int16_t RollRange(int16_t lo, int16_t hi);
