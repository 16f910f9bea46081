/*
 * Reads item blocks of another save into images and sorts such images by kind. BeginImageReading
 * names the target map and restarts the keys; each constructor then takes the next key, reads its
 * block and has its socket items read through the item manager, which files them with
 * FileReadImage. Counter and map pointer are shared by the whole file, so one reading must end
 * before another begins.
 */
#include "Item/TItemImage.h"

#include "Common/TCheckedReader.h"
#include "Item/ItemImageReading.h"
#include "Item/SocketNesting.h"
#include "Item/TItemManager.h"

using namespace vornSDK;

namespace {
// Raised before use, so the first key is 1 and 0 stays free to mean an empty socket.
uint32_t imageKeyCounter = 0;
TItemImageMap* currentImages = nullptr;
}  // namespace

void BeginImageReading(TItemImageMap& images) {
  imageKeyCounter = 0;
  currentImages = &images;
}

void EndImageReading() { currentImages = nullptr; }

void FileReadImage(const VTL::smart_ptr<TItemImage>& image) {
  if (currentImages != nullptr) (*currentImages)[image->key] = image;
}

TItemImage::TItemImage(Common::IByteStream& stream) : key(++imageKeyCounter) {
  TCheckedReader in(stream, "imported save file item block");
  const TSocketNesting nesting(in);
  itemId = in.U32("item id");
  maxDurability = in.U32("maximum durability");
  durability = in.U32("durability");
  baseValue = static_cast<int16_t>(in.U16("base value"));
  in.Bytes(sockets, 5, "upper socket open");
  in.Bytes(lowerSockets, 5, "lower socket open");
  // All ten serials precede the first nested block, so both arrays are read in full before any
  // socket item.
  for (uint32_t& s : socketKeys) s = in.U32("upper socket serial");
  for (uint32_t& s : lowerSocketKeys) s = in.U32("lower socket serial");
  // A non-zero serial only says that a block follows. In a first image with key 1, serials 7, 0,
  // 9, 0, 0 become keys 2, 0, 3, 0, 0 if those items hold none themselves.
  for (uint32_t& s : socketKeys) {
    if (s != 0) s = TItemManager::ReadItemImage(stream)->key;
  }
  for (uint32_t& s : lowerSocketKeys) {
    if (s != 0) s = TItemManager::ReadItemImage(stream)->key;
  }
  // The parameters lie behind the nested blocks, so they can only be read now.
  for (int16_t& p : params) p = static_cast<int16_t>(in.U16("parameter"));
}

void SortItemImagesByKind(const TItemImageMap& source, TItemImageMap& plain, TItemImageMap& weapons,
                          TItemImageMap& rings, TItemImageMap& armour, TItemImageMap& buildup, TItemImageMap& holes,
                          TItemImageMap& important) {
  TItemImageMap* const outputs[] = {&plain, &weapons, &rings, &armour, &buildup, &holes, &important};
  for (TItemImageMap* out : outputs) out->clear();
  const TItemManager& manager = *GetItemManager();
  for (const auto& [key, image] : source) {
    const TItemRecord* record = manager.GetItemRecord(image->itemId);
    // An id without a record here has no kind to sort by, so its image lands in none of the maps.
    if (record == nullptr) continue;
    switch (record->kind) {
      case TItem::KindPlain: plain[key] = image; break;
      case TItem::KindWeapon: weapons[key] = image; break;
      case TItem::KindRing: rings[key] = image; break;
      case TItem::KindArmour: armour[key] = image; break;
      case TItem::KindBuildup: buildup[key] = image; break;
      case TItem::KindHole: holes[key] = image; break;
      case TItem::KindImportant: important[key] = image; break;
      default: break;  // skills and magic are not taken over on their own
    }
  }
}
