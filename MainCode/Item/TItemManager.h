// The owner of every item: for now the equipped items by kind, which the
// equipment sets, and the save block of an inventory without items, so that
// the save file has its final layout.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "Common/vornByteStream.h"
#include "Item/TItem.h"
#include "VTL/smart_ptr.h"

class TItemManager {
 public:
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

  // True when the bag holds an item of the id.
  bool HasItemInBag(uint32_t itemId) const;
  // Puts an item into the bag (until items are picked up, bought and made
  // here); an empty holder changes nothing.
  void PutInBag(const vornSDK::VTL::smart_ptr<TItem>& item);

  // The item block: five equipment slots (u8 present, then the item), then the
  // bag, storage and learned counts (u32), each followed by its items.
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Reads an item block. Raises on a block cut short, and on a block that
  // holds an item, which cannot be read yet.
  void Load(vornSDK::Common::IByteStream& stream);
  // New game: the singleton is released and made again.
  static void Reset();

 private:
  std::map<uint64_t, vornSDK::VTL::smart_ptr<TItem>> equipped;
  std::map<uint32_t, vornSDK::VTL::smart_ptr<TItem>> bySerial;
  std::list<vornSDK::VTL::smart_ptr<TItem>> bag;
};

// The singleton, made on first use.
TItemManager* GetItemManager();
void ReleaseItemManager();
