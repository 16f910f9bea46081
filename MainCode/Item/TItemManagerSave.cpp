// The item manager's block of the save file, another chapter's block read
// into images, and the take-over of chosen images into storage.
#include "Common/TCheckedReader.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Global/SaveStream.h"
#include "Item/ItemImageReading.h"
#include "Item/TItemManager.h"

using namespace vornSDK;

namespace {

// The smallest item block: the fields without socket items.
constexpr uint32_t MinimumItemBlock = 4 + 4 + 4 + 2 + 5 + 5 + 20 + 20 + 36;

}  // namespace

void TItemManager::Save(Common::IByteStream& stream) const {
  for (const ItemPtr* slot : {&weapon, &ring, &armour[0], &armour[1], &armour[2]}) {
    WRITE_SAVE_VALUE(uint8_t, stream, *slot ? 1 : 0);
    if (*slot) (*slot)->Save(stream);
  }
  // The count is what follows, so that a bag holding a worn item twice over
  // (or a worn item outside the bag) still reads back.
  uint32_t unworn = 0;
  for (const auto& [serial, item] : bag) unworn += IsEquipped(*item) ? 0 : 1;
  WRITE_SAVE_VALUE(uint32_t, stream, unworn);
  for (const auto& [serial, item] : bag) {
    if (!IsEquipped(*item)) item->Save(stream);
  }
  WRITE_SAVE_VALUE(uint32_t, stream, storage.size());
  for (const auto& [serial, item] : storage) item->Save(stream);
  WRITE_SAVE_VALUE(uint32_t, stream, learned.size());
  for (const auto& [serial, item] : learned) item->Save(stream);
}

void TItemManager::Load(Common::IByteStream& stream) {
  weapon.reset();
  ring.reset();
  for (ItemPtr& part : armour) part.reset();
  bag.clear();
  storage.clear();
  learned.clear();
  allItems.clear();
  TCheckedReader in(stream, "save file item block");
  for (ItemPtr* slot : {&weapon, &ring, &armour[0], &armour[1], &armour[2]}) {
    if (in.U8("equipment present") == 0) continue;
    *slot = LoadItem(stream);
    PutInBag(*slot);
  }
  // Saved items are kept whatever the pockets say now: passive 1 comes back
  // with the hero status, after the items.
  for (uint32_t n = in.Count("bag count", MinimumItemBlock); n > 0; --n) PutInBag(LoadItem(stream));
  for (uint32_t n = in.Count("storage count", MinimumItemBlock); n > 0; --n) AddToStorage(LoadItem(stream));
  for (uint32_t n = in.Count("learned count", MinimumItemBlock); n > 0; --n) {
    const ItemPtr item = LoadItem(stream);
    learned[item->serial] = item;
  }
}

VTL::smart_ptr<TItemImage> TItemManager::ReadItemImage(Common::IByteStream& stream) {
  VTL::smart_ptr<TItemImage> image(new TItemImage(stream));
  FileReadImage(image);
  return image;
}

void TItemManager::ReadSaveImages(Common::IByteStream& stream, TItemImageMap& all, TItemImageMap& top) const {
  all.clear();
  top.clear();
  BeginImageReading(all);
  try {
    TCheckedReader in(stream, "imported save file item block");
    for (int slot = 0; slot < 5; ++slot) {
      if (in.U8("equipment present") == 0) continue;
      const VTL::smart_ptr<TItemImage> image = ReadItemImage(stream);
      top[image->key] = image;
    }
    for (const char* list : {"bag count", "storage count"}) {
      for (uint32_t n = in.Count(list, MinimumItemBlock); n > 0; --n) {
        const VTL::smart_ptr<TItemImage> image = ReadItemImage(stream);
        top[image->key] = image;
      }
    }
    // The learned items stay in `all` only.
    for (uint32_t n = in.Count("learned count", MinimumItemBlock); n > 0; --n) ReadItemImage(stream);
  } catch (...) {
    EndImageReading();
    throw;
  }
  EndImageReading();
}

bool TItemManager::ImportImagesToStorage(const TItemImageMap& selection, const TItemImageMap& images) {
  bool allStored = true;
  for (const auto& [key, chosen] : selection) {
    const ItemPtr item = CreateItemFromImage(key, images);
    if (item->kind == TItem::KindImportant) {
      // A key item held already stays dropped: one of each is enough.
      if (HasItem(item->itemId)) {
        DeleteItem(item);
      } else {
        AddToStorage(item);
      }
      continue;
    }
    if (HasStorageRoom(item->kind)) {
      AddToStorage(item);
      continue;
    }
    Common::WriteLogLine(Common::MakeString("TItemManager::ImportImagesToStorage: no storage room for item %lu (%s); "
                                            "it is deleted",
                                            static_cast<unsigned long>(item->itemId), item->name.c_str()),
                         "carried-over item lost");
    DeleteItem(item);
    allStored = false;
  }
  return allStored;
}
