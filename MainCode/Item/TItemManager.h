// The owner of every item: for now the items filed by serial, the bag, the
// equipped items by kind with the wear test, the listing of the bag, and the
// save block of an inventory without items, so that the save file has its
// final layout. There is no storage and no learned list yet.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "Item/TItem.h"
#include "Item/TItemImage.h"
#include "VTL/smart_ptr.h"

class TItemManager {
 public:
  // Listed items by their sort key; items of one key in filing order.
  using ItemList = std::multimap<uint32_t, vornSDK::VTL::smart_ptr<TItem>>;
  // Where ListItems looks: the bag, storage, or the bag with the equipped
  // items at their id's place.
  static constexpr uint32_t ListBag = 0;
  static constexpr uint32_t ListStorage = 1;
  static constexpr uint32_t ListBagById = 2;

  TItemManager();
  virtual ~TItemManager() = default;

  // The item equipped in the slot of the kind (8 weapon, 16 ring) and part
  // index; empty when nothing is equipped.
  vornSDK::VTL::smart_ptr<TItem> GetEquipped(uint32_t kind, uint32_t part) const;
  // Puts the item into the slot of its kind; an empty holder takes it off.
  void SetEquipped(uint32_t kind, uint32_t part, vornSDK::VTL::smart_ptr<TItem> item);
  // The item filed under a serial number (a socketed item), or empty.
  vornSDK::VTL::smart_ptr<TItem> GetItem(uint32_t serial) const;
  // Files the item under its serial number (until items are created here).
  void FileItem(const vornSDK::VTL::smart_ptr<TItem>& item);
  // Files the item and puts it into the bag (the pockets have no limit yet).
  void AddToBag(const vornSDK::VTL::smart_ptr<TItem>& item);
  bool IsInBag(uint32_t serial) const { return bag.count(serial) != 0; }
  // Some equipment slot holds the item.
  bool IsEquipped(const TItem& item) const;

  // Puts a weapon, ring or armour into its slot when the hero's current class
  // may wear it (its bit in the item's class mask, the class level at least
  // the item's required level); false, nothing changed, otherwise and for any
  // other kind. An empty holder raises CNullPointerException.
  bool Equip(const vornSDK::VTL::smart_ptr<TItem>& item);
  // Empties `out`, then lists from position `start` (at most `count`
  // entries, 0 for all) the items of `where` whose kind shares a bit with the
  // mask, by item id; in the bag listing the equipped items come first.
  void ListItems(ItemList& out, uint32_t kindMask, uint32_t where, uint32_t start, uint32_t count) const;
  // Takes the item out of the bag and forgets it, with the items set in the
  // sockets of a weapon, ring or armour. The slots are not touched.
  void DeleteItemBySerial(uint32_t serial);

  // Teaches the skills and magic the class learns at or below the level that
  // the hero does not have yet, one line each appended to `lines`; true when
  // `lines` holds any line afterwards.
  bool LearnForLevel(std::list<std::string>& lines, uint32_t classBit, uint16_t level);
  // A new item of the id under a new serial, filed (not in the bag). Until
  // the item tables are read it carries only its id.
  vornSDK::VTL::smart_ptr<TItem> CreateItem(uint32_t itemId);
  // The bag pocket of the kind has room: fewer items of it than its limit
  // (no limit unless one was set).
  bool HasRoom(uint32_t kind) const;
  // Stands for the pockets' sizes until the bag has them.
  void SetPocketLimit(uint32_t kind, uint32_t count) { pocketLimits[kind] = count; }
  // DeleteItemBySerial of the item's serial; an empty holder does nothing.
  void DeleteItem(const vornSDK::VTL::smart_ptr<TItem>& item);
  // True when the bag or storage holds an item of the id (there is no
  // storage yet).
  bool HasItem(uint32_t itemId) const { return HasItemInBag(itemId); }
  // True when the bag holds an item of the id.
  bool HasItemInBag(uint32_t itemId) const;
  // True when storage holds an item of the id (there is no storage yet).
  bool HasItemInStorage(uint32_t itemId) const;
  // Puts an item into the bag under its serial (until items are picked up,
  // bought and made here); an empty holder changes nothing.
  void PutInBag(const vornSDK::VTL::smart_ptr<TItem>& item);

  // The item block: five equipment slots (u8 present, then the item), then the
  // bag, storage and learned counts (u32), each followed by its items.
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Reads an item block. Raises on a block cut short, and on a block that
  // holds an item, which cannot be read yet.
  void Load(vornSDK::Common::IByteStream& stream);
  // Another chapter's item block: five equipment slots (u8 present, then the
  // item), the bag and storage (u32 count, the items) into `top`, then a
  // third list read and dropped; every image also into `all`. Both are
  // emptied first. Raises on a block cut short and on a block that holds an
  // item, which cannot be read yet.
  void ReadSaveImages(vornSDK::Common::IByteStream& stream, TItemImageMap& all, TItemImageMap& top) const;
  // New game: the singleton is released and made again.
  static void Reset();

 private:
  std::map<uint64_t, vornSDK::VTL::smart_ptr<TItem>> equipped;
  std::map<uint32_t, vornSDK::VTL::smart_ptr<TItem>> bySerial;
  std::map<uint32_t, vornSDK::VTL::smart_ptr<TItem>> bag;
  std::map<uint32_t, uint32_t> pocketLimits;
};

// The singleton, made on first use.
TItemManager* GetItemManager();
void ReleaseItemManager();
