/*
 * Builds items, works out their effective values and writes them to the save stream. Each
 * constructor takes a fresh serial first; the stream and image forms then fill in the stored
 * values and have the item manager make the socket items, keeping those items' new serials instead
 * of the stored ones. The value getters look socket items up by serial on each call, so no total
 * is cached that could go stale. Save and the stream constructor share one field order and must
 * change together.
 */
#include "Item/TItem.h"

#include "Common/GameNumerics.h"
#include "Common/TCheckedReader.h"
#include "Global/GameState.h"
#include "Global/SaveStream.h"
#include "Item/SocketNesting.h"
#include "Item/TItemManager.h"

using namespace vornSDK;

namespace {

// Never reset: a new game keeps counting, so no two live items share one.
uint32_t serialCounter = 0;

// Skips 0, which marks an empty socket, and any serial still filed once the counter has wrapped:
// after 0xFFFFFFFF comes 0, which is refused, then 1 if it is free. Without a manager only 0 is
// skipped.
uint32_t NextSerial() {
  const TItemManager* manager = PeekItemManager();
  do {
    ++serialCounter;
  } while (serialCounter == 0 || (manager != nullptr && manager->GetAllItems().count(serialCounter) != 0));
  return serialCounter;
}

// The saved form of one item before its socket items and parameters.
void ReadBlockHead(TCheckedReader& in, TItem& item) {
  item.itemId = in.U32("item id");
  item.maxDurability = in.U32("maximum durability");
  item.durability = in.U32("durability");
  // Read as unsigned and cast back, so a saved 0xFFFF returns as -1.
  item.baseValue = static_cast<int16_t>(in.U16("base value"));
  in.Bytes(item.sockets, TItem::SocketCount, "upper socket open");
  in.Bytes(item.lowerSockets, TItem::SocketCount, "lower socket open");
  for (uint32_t& s : item.socketSerials) s = in.U32("upper socket serial");
  for (uint32_t& s : item.lowerSocketSerials) s = in.U32("lower socket serial");
}

}  // namespace

// The next item gets value + 1, not value itself.
void SetItemSerialCounterForTesting(uint32_t value) { serialCounter = value; }

TItem::TItem() : serial(NextSerial()) {}

TItem::TItem(Common::IByteStream& stream) : TItem() {
  TCheckedReader in(stream, "save file item block");
  // Lives until the constructor ends, so items loaded below for the sockets count as nested inside
  // this one.
  const TSocketNesting nesting(in);
  ReadBlockHead(in, *this);
  TItemManager& manager = *GetItemManager();
  // A saved serial only tells whether the socket is filled. Each non-zero one stands for one item
  // block next in the stream, upper sockets before lower, and is replaced by the serial the loaded
  // item received.
  for (uint32_t& s : socketSerials) {
    if (s != 0) s = manager.LoadItem(stream)->serial;
  }
  for (uint32_t& s : lowerSocketSerials) {
    if (s != 0) s = manager.LoadItem(stream)->serial;
  }
  // The parameters follow the socket items' blocks, so they can be read only after all of those
  // are consumed.
  for (int16_t& p : params) p = static_cast<int16_t>(in.U16("parameter"));
}

TItem::TItem(const VTL::smart_ptr<TItemImage>& image, const TItemImageMap& images) : TItem() {
  const TItemImage& from = *image;
  itemId = from.itemId;
  maxDurability = from.maxDurability;
  durability = from.durability;
  baseValue = from.baseValue;
  TItemManager& manager = *GetItemManager();
  for (int k = 0; k < SocketCount; ++k) {
    sockets[k] = from.sockets[k];
    lowerSockets[k] = from.lowerSockets[k];
    // Key 0 means an empty socket; other keys are looked up in the same image map.
    if (from.socketKeys[k] != 0) socketSerials[k] = manager.CreateItemFromImage(from.socketKeys[k], images)->serial;
  }
  for (int k = 0; k < SocketCount; ++k) {
    if (from.lowerSocketKeys[k] != 0) {
      lowerSocketSerials[k] = manager.CreateItemFromImage(from.lowerSocketKeys[k], images)->serial;
    }
  }
  for (int i = 0; i < ParamCount; ++i) params[i] = from.params[i];
}

uint32_t TItem::AddDurability(int32_t amount) {
  // Equipment does not wear during training.
  if (amount < 0 && TrainingFlag != 0) return durability;
  durability = AddClamped(durability, amount, maxDurability);
  return durability;
}

int16_t TItem::GetParam(int index) const {
  if (index < 0 || index >= ParamCount) return 0;
  int16_t sum = params[index];
  for (int k = 0; k < SocketCount; ++k) {
    if (!LowerSocketCounts(k)) continue;
    const VTL::smart_ptr<TItem> held = GetItemManager()->GetItem(lowerSocketSerials[k]);
    // Reads the held item's own parameter, not its GetParam, so sockets are followed one level
    // only.
    sum = static_cast<int16_t>(sum + held->params[index]);
  }
  // The ceiling applies to the total: 70 with socket items of 20 and 25 makes 115 and answers 100.
  return sum > ParamCeiling ? ParamCeiling : sum;
}

int16_t TItem::GetBaseValue() const {
  int16_t sum = baseValue;
  for (int k = 0; k < SocketCount; ++k) {
    if (!LowerSocketCounts(k)) continue;
    const VTL::smart_ptr<TItem> held = GetItemManager()->GetItem(lowerSocketSerials[k]);
    sum = static_cast<int16_t>(sum + held->baseValue);
  }
  // The limit caps the sum, not the parts: 40 plus 15 under a limit of 50 gives 50.
  if ((kind & KindEquipment) != 0 && sum > baseLimit) return baseLimit;
  return sum;
}

int16_t TItem::GetPowerFromBase(int16_t baseTotal) const {
  if ((kind & KindEquipment) == 0) return baseTotal;
  return ItemPower(powerLevel, baseTotal);
}

int16_t TItem::GetPower() const {
  const int16_t total = GetBaseValue();
  if (kind == KindWeapon || kind == KindRing) return GetPowerFromBase(total);
  // Integer division drops the remainder: a curve value of 90 gives 45 for a body part and 22 for
  // hands or legs.
  if (kind == KindArmour) return static_cast<int16_t>(GetPowerFromBase(total) / (armourPart == 0 ? 2 : 4));
  return total;
}

float TItem::GetDurabilityRatio() const {
  return maxDurability == 0 ? 1.0f : static_cast<float>(durability) / static_cast<float>(maxDurability);
}

int32_t TItem::GetRepairPrice() const { return RepairPrice(maxDurability, durability, price); }

void TItem::Save(Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, itemId);
  WRITE_SAVE_VALUE(uint32_t, stream, maxDurability);
  WRITE_SAVE_VALUE(uint32_t, stream, durability);
  WRITE_SAVE_VALUE(int16_t, stream, baseValue);
  WriteSaveBytes(stream, sockets, SocketCount, __FILE__, __LINE__);
  WriteSaveBytes(stream, lowerSockets, SocketCount, __FILE__, __LINE__);
  for (uint32_t s : socketSerials) WRITE_SAVE_VALUE(uint32_t, stream, s);
  for (uint32_t s : lowerSocketSerials) WRITE_SAVE_VALUE(uint32_t, stream, s);
  const TItemManager& manager = *GetItemManager();
  // The blocks follow in the order of the non-zero serials above, which is how the reader pairs
  // them with sockets. Each serial must still be filed in the manager here.
  for (uint32_t s : socketSerials) {
    if (s != 0) manager.GetItem(s)->Save(stream);
  }
  for (uint32_t s : lowerSocketSerials) {
    if (s != 0) manager.GetItem(s)->Save(stream);
  }
  for (int16_t p : params) WRITE_SAVE_VALUE(int16_t, stream, p);
}
