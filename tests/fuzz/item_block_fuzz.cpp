// The item manager's save block: the five worn slots, the bag, storage and
// learned counts and every item block with its nested socket blocks, read as
// a load reads it, and read again into another chapter's item images. A block
// cut short or naming an id without a record raises CException, which is the
// reader's answer; anything else that goes wrong is a finding.
#include <cstdint>

#include "Common/vornException.h"
#include "Item/TItemManager.h"
#include "fuzz_support.h"

namespace {

// The records of the ids the seeds use, filed once.
TItemManager& Manager() {
  static TItemManager& manager = [] () -> TItemManager& {
    TItemManager& items = *InstallEmptyItemManager();
    const struct {
      uint32_t id, kind;
    } records[] = {{4100, TItem::KindWeapon}, {4103, TItem::KindRing}, {15050, TItem::KindArmour},
                   {5001, TItem::KindBuildup}, {6101, TItem::KindSkill},  {7001, TItem::KindMagic},
                   {3050, TItem::KindPlain}};
    for (const auto& r : records) {
      TItemRecord record;
      record.itemId = r.id;
      record.kind = r.kind;
      record.name = "item";
      items.FileRecord(record);
    }
    return items;
  }();
  return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TItemManager& items = Manager();
  try {
    auto stream = vorn_fuzz::StreamOver(data, size);
    items.Load(stream);
  } catch (const vornSDK::Common::CException&) {
  }
  try {
    auto stream = vorn_fuzz::StreamOver(data, size);
    TItemImageMap all, top;
    items.ReadSaveImages(stream, all, top);
  } catch (const vornSDK::Common::CException&) {
  }
  return 0;
}
