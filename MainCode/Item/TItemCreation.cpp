// Making items: rolled from their record, read from a save block, rebuilt
// from another chapter's image, and refined. The draws of the shared
// generator come in a fixed order, part of the game's behaviour.
#include "Common/GameNumerics.h"
#include "Common/vornRandom.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

// In a record's fixedUpper and fixedLower: the socket is open but holds nothing. It differs from
// 0, which leaves the socket as it is.
constexpr uint32_t OpenEmpty = 0xFFFFFFFF;

uint32_t Draw() { return Common::GetRandom().Next(); }

// The tables never hold more than five; larger counts stop at five.
int ClampCount(int16_t n) { return n < 0 ? 0 : (n > TItem::SocketCount ? TItem::SocketCount : n); }

bool HeroInExtraClass() { return GetStatusManager()->GetHeroStatus()->IsExtraClass(); }

// The index of the r-th socket (from 0) among those `pick` accepts.
template <class Pick>
int NthSocket(uint32_t r, Pick pick) {
  // Counts r down over the accepted sockets: with 1 and 3 accepted, r = 1 passes 1 and answers 3.
  // The answer is -1 if r is not below the number accepted, so callers must take their draw modulo
  // exactly that number.
  for (int k = 0; k < TItem::SocketCount; ++k) {
    if (!pick(k)) continue;
    if (r == 0) return k;
    --r;
  }
  return -1;
}

}  // namespace

// Both ends are included: 3 to 7 has a span of 5, so a draw of 12 gives 3 + 2 = 5. Equal ends use
// no draw, while a reversed range uses one and still answers hi; moving either test would shift
// all later draws.
int16_t RollRange(int16_t lo, int16_t hi) {
  if (lo == hi) return lo;
  const uint32_t r = Draw();
  if (hi < lo) return hi;
  const uint32_t span = static_cast<uint32_t>(static_cast<int32_t>(hi) - lo + 1);
  return static_cast<int16_t>(lo + static_cast<int32_t>(r % span));
}

// Copies the record's fixed data, then rolls the rest only if asked. Without roll, the parameters,
// base value, durability and sockets stay untouched, so loaded, rebuilt and refined items can
// bring their own.
void TItemManager::SetUpItem(const TItemRecord& record, TItem& item, bool roll) {
  item.itemId = record.itemId;
  item.kind = record.kind;
  item.extraValue = record.extraValue;
  static_cast<TItemTexts&>(item) = record;
  // The extra text of the socketed kinds' tables (reinforcement, skill,
  // magic) names the picture a socket shows the item by.
  item.iconName = record.extraText;
  item.gloveFlag = record.gloveFlag;
  item.classMask = record.classMask;
  item.requiredLevel = record.requiredLevel;
  item.price = record.price;
  item.sellPrice = record.sellPrice;
  for (int i = 0; i < TItem::RecoveryCount; ++i) item.recovery[i] = record.recovery[i];
  item.smithPrice = record.smithPrice;
  item.socketLevel = record.socketLevel;
  item.armourPart = record.armourPart;
  item.weaponValues[0] = record.weaponValues[0];
  item.weaponValues[1] = record.weaponValues[1];
  item.weaponKind = record.weaponKind;
  item.baseLimit = static_cast<int16_t>(record.baseLimit);
  item.powerLevel = record.powerLevel;
  item.secondPower = record.secondPower;
  item.fixed = record.fixed;
  if (!roll) return;

  for (int i = 0; i < TItem::ParamCount; ++i) {
    item.params[i] = RollRange(static_cast<int16_t>(record.paramRanges[i][0]),
                               static_cast<int16_t>(record.paramRanges[i][1]));
  }
  item.baseValue = RollRange(static_cast<int16_t>(record.baseRange[0]), static_cast<int16_t>(record.baseRange[1]));

  // A range below its minimum gives the minimum.
  const uint32_t dMin = record.durabilityRange[0];
  // A range from 0 to 0xFFFFFFFF wraps the span to 0; the draw is then used whole instead of
  // dividing by zero. Unlike RollRange, a draw is taken even when both ends are equal.
  const uint32_t dSpan = record.durabilityRange[1] >= dMin ? record.durabilityRange[1] - dMin + 1 : 1;
  const uint32_t r = Draw();
  item.maxDurability = dMin + (dSpan == 0 ? r : r % dSpan);
  item.durability = item.maxDurability;

  const int opened = ClampCount(
      RollRange(static_cast<int16_t>(record.upperCountRange[0]), static_cast<int16_t>(record.upperCountRange[1])));
  for (int n = 0; n < opened; ++n) {
    // Picks among the sockets still closed, so each pass opens a different one. With only socket 2
    // open, a remainder of 2 counts past 0 and 1 and opens 3.
    const int k = NthSocket(Draw() % static_cast<uint32_t>(TItem::SocketCount - n),
                            [&](int s) { return item.sockets[s] == 0; });
    item.sockets[k] = 1;
  }

  int prefill = RollRange(static_cast<int16_t>(record.prefillCountRange[0]),
                          static_cast<int16_t>(record.prefillCountRange[1]));
  // Only open sockets can be filled. This cap also keeps the divisor opened - filled at 1 or more
  // in the loop below.
  if (prefill > opened) prefill = opened;
  RankList& ranks = record.kind == TItem::KindWeapon ? skillRanks : magicRanks;
  int filled = 0;
  for (int pass = 0; pass < prefill; ++pass) {
    const int k = NthSocket(Draw() % static_cast<uint32_t>(opened - filled),
                            [&](int s) { return item.sockets[s] != 0 && item.socketSerials[s] == 0; });
    auto& group = ranks[static_cast<uint32_t>(static_cast<int32_t>(record.prefillGroup))];
    const auto ids = group.find(static_cast<uint8_t>(k));
    // No item is listed for this socket index, so it stays empty and the pass is spent. As filled
    // does not grow, a later pass may pick the same socket again.
    if (ids == group.end() || ids->second.empty()) continue;
    const uint32_t id = ids->second[Draw() % ids->second.size()];
    // The socket item is made in full here, with its own draws, before this item's remaining
    // rolls.
    item.socketSerials[k] = CreateItem(id)->serial;
    ++filled;
  }

  const int lower = ClampCount(
      RollRange(static_cast<int16_t>(record.lowerCountRange[0]), static_cast<int16_t>(record.lowerCountRange[1])));
  // Lower sockets open from the first upward with no draw for their position: a count of 2 opens 0
  // and 1.
  for (int k = 0; k < lower; ++k) item.lowerSockets[k] = 1;

  // Runs after the rolls, so the record's fixed sockets have the last word. Values other than 0
  // and OpenEmpty are ids of items to make and set in.
  for (int k = 0; k < TItem::SocketCount; ++k) {
    if (record.fixedUpper[k] != 0) {
      item.sockets[k] = 1;
      if (record.fixedUpper[k] != OpenEmpty) item.socketSerials[k] = CreateItem(record.fixedUpper[k])->serial;
    }
    if (record.fixedLower[k] != 0) {
      item.lowerSockets[k] = 1;
      if (record.fixedLower[k] != OpenEmpty) item.lowerSocketSerials[k] = CreateItem(record.fixedLower[k])->serial;
    }
  }
}

TItemManager::ItemPtr TItemManager::CreateItem(uint32_t itemId) {
  const bool extra = HeroInExtraClass();
  // In the extra class ids 1 to 99 become 101 to 199, so 7 makes item 107. Socket items made
  // through this method are shifted too.
  if (extra && itemId >= 1 && itemId <= 99) itemId += 100;
  const TItemRecord& record = RecordOf(itemId);
  ItemPtr item(new TItem);
  if (extra) item->extraDungeon = 1;
  SetUpItem(record, *item, true);
  // Filed only once complete. Its socket items were filed during SetUpItem, although this item
  // took its serial before them.
  FileItem(item);
  return item;
}

TItemManager::ItemPtr TItemManager::LoadItem(Common::IByteStream& stream) {
  ItemPtr item(new TItem(stream));
  // The constructor has to run first: it reads the item id that selects the record. The saved id
  // is used as it stands, without the shift of CreateItem.
  SetUpItem(RecordOf(item->itemId), *item, false);
  FileItem(item);
  return item;
}

// Socket items come back through here from the image constructor, so they are filed before the
// item that holds them. Each call makes a new item, even for a key used before.
TItemManager::ItemPtr TItemManager::CreateItemFromImage(uint32_t key, const TItemImageMap& images) {
  const auto found = images.find(key);
  const VTL::smart_ptr<TItemImage> image = found == images.end() ? VTL::smart_ptr<TItemImage>() : found->second;
  ItemPtr item(new TItem(image, images));
  SetUpItem(RecordOf(item->itemId), *item, false);
  FileItem(item);
  return item;
}

TItemManager::ItemPtr TItemManager::CreateRefinedItem(uint32_t serial) {
  ItemPtr made(new TItem);
  const ItemPtr refined = GetItem(serial);
  const TItem& from = *refined;
  const TItemRecord& result = RecordOf(GetRefineResult(serial));
  SetUpItem(result, *made, false);
  // Taken from the old item with its lower sockets' bonuses included. Those sockets are not
  // carried over below, so their contents live on only in these values.
  const TRefinedValues values = result.GetRefinedValues(from);
  for (int i = 0; i < TItem::ParamCount; ++i) made->params[i] = values.params[i];
  made->baseValue = values.baseValue;
  made->maxDurability = values.maxDurability;
  made->durability = values.maxDurability;
  for (int k = 0; k < TItem::SocketCount; ++k) {
    made->sockets[k] = from.sockets[k];
    // The new item gets newly made items of the same ids, with their own serials, instead of
    // sharing the old item's socket items.
    if (from.socketSerials[k] != 0) made->socketSerials[k] = CreateItem(GetItem(from.socketSerials[k])->itemId)->serial;
  }
  FileItem(made);
  return made;
}

// Called on the result's record with the item to be refined. That item's own record supplies the
// ranges its values came from; if none is found, this record stands in for it.
TRefinedValues TItemRecord::GetRefinedValues(const TItem& item) const {
  const TItemRecord& own = *[&] {
    const TItemRecord* found = GetItemManager()->GetItemRecord(item.itemId);
    return found != nullptr ? found : this;
  }();
  TRefinedValues v;
  v.baseValue = RefinedBaseValue(item.GetBaseValue(), static_cast<int16_t>(own.baseRange[0]),
                                 static_cast<int16_t>(own.baseLimit), static_cast<int16_t>(baseRange[0]),
                                 static_cast<int16_t>(baseLimit));
  v.maxDurability = RefinedDurability(item.maxDurability, own.durabilityRange[0], own.durabilityRange[1],
                                      durabilityRange[0], durabilityRange[1]);
  for (int i = 0; i < TItem::ParamCount; ++i) {
    v.params[i] = RefinedParam(item.GetParam(i), static_cast<int16_t>(paramRanges[i][0]),
                               static_cast<int16_t>(paramRanges[i][1]));
  }
  return v;
}
