// Save then Load of a full inventory: 5 worn items, 56 more in the bag and
// 2,295 in storage, every weapon and ring with a skill or magic in an upper
// socket and a reinforcement item in a lower one. Goal: a round trip in at
// most 10 ms of CPU time.
#include <benchmark/benchmark.h>

#include "Common/vornMemoryStream.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"
#include "support/empty_field_tables.h"

using vornSDK::Common::CMemoryStream;
using vornSDK::VTL::smart_ptr;

namespace {

// Files the record an id is later created from. CreateItem is given nothing but the id, so every
// id used below is filed first.
void File(TItemManager& items, uint32_t id, uint32_t kind, uint16_t part = 0) {
  TItemRecord record;
  record.itemId = id;
  record.kind = kind;
  record.armourPart = part;
  record.name = "item";
  record.paramRanges[0][0] = 1;
  record.paramRanges[0][1] = 9;
  record.durabilityRange[0] = 40;
  record.durabilityRange[1] = 80;
  items.FileRecord(record);
}

// Makes three items per call: the host, the one in its upper socket and the 5001 reinforcement in
// the lower. The host holds the other two by serial.
smart_ptr<TItem> Socketed(TItemManager& items, uint32_t id, uint32_t upperId) {
  smart_ptr<TItem> item = items.CreateItem(id);
  item->sockets[0] = 1;
  item->socketSerials[0] = items.CreateItem(upperId)->serial;
  item->lowerSockets[0] = 1;
  item->lowerSocketSerials[0] = items.CreateItem(5001)->serial;
  return item;
}

void ItemSaveRoundTrip(benchmark::State& state) {
  vorn_test::InstallEmptyFieldTables();
  TItemManager& items = *InstallEmptyItemManager();
  File(items, 4100, TItem::KindWeapon);
  File(items, 4103, TItem::KindRing);
  File(items, 15050, TItem::KindArmour, 0);
  File(items, 15100, TItem::KindArmour, 1);
  File(items, 15150, TItem::KindArmour, 2);
  File(items, 6101, TItem::KindSkill);
  File(items, 7001, TItem::KindMagic);
  File(items, 5001, TItem::KindBuildup);
  const smart_ptr<TItem> weapon = Socketed(items, 4100, 6101), ring = Socketed(items, 4103, 7001);
  items.SetEquipped(TItem::KindWeapon, 0, weapon);
  items.SetEquipped(TItem::KindRing, 0, ring);
  for (uint16_t part = 0; part < 3; ++part) {
    // Gives 15050, 15100 and 15150 for parts 0, 1 and 2, matching the armour records filed above.
    const smart_ptr<TItem> armour = items.CreateItem(15050 + 50 * part);
    items.SetEquipped(TItem::KindArmour, part, armour);
    // Worn items go in the bag as well as in their slot, as the weapon and ring do below.
    items.PutInBag(armour);
  }
  items.PutInBag(weapon);
  items.PutInBag(ring);
  for (int i = 0; i < 56; ++i) items.PutInBag(i % 2 ? Socketed(items, 4100, 6101) : Socketed(items, 4103, 7001));
  // Even counts give rings and odd ones weapons, here 1,148 and 1,147. With three items to each
  // socketed piece and the three armours, the setup creates 7,062 items.
  for (int i = 0; i < 2295; ++i) items.AddToStorage(i % 2 ? Socketed(items, 4100, 6101) : Socketed(items, 4103, 7001));
  CMemoryStream stream(1 << 20, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
  for (auto _ : state) {
    // Save and Load share one stream, so it is rewound before each. Without this first rewind
    // every pass would write on from where the last Load stopped. From the second pass on, Save
    // writes the inventory that the previous Load left.
    stream.Seek(0, FILE_BEGIN);
    items.Save(stream);
    stream.Seek(0, FILE_BEGIN);
    items.Load(stream);
  }
  // Both counters are read before the manager is released, as the item count comes from it.
  state.counters["bytes"] = static_cast<double>(stream.GetSize());
  state.counters["items"] = static_cast<double>(items.GetAllItems().size());
  ReleaseItemManager();
}

}  // namespace

BENCHMARK(ItemSaveRoundTrip)->Unit(benchmark::kMillisecond);
