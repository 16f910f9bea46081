/*
 * Reads a shop's row and manages the goods the shop holds, keyed by serial. Callers fetch a page
 * of the stock by kind mask and first index, and can count the same matches to learn whether more
 * follow. Items leave by serial and come in one at a time, up to StockLimit.
 */
#include "Shop/TShopRecord.h"

#include <algorithm>
#include <vector>

#include "Common/TScrambledRow.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Item/TItemManager.h"

bool TShopRecord::Read(vornSDK::Common::IByteStream& stream) {
  TScrambledRow row(stream);
  row.U32(id).Text(name);
  for (uint8_t& flag : categoryFlags) row.U8(flag);
  return row.ok;
}

// A count of 0 means no limit. A first index past the last match gives an empty page and false.
bool TShopRecord::QueryStock(StockPage& out, uint32_t kindMask, uint32_t firstIndex, uint16_t count) const {
  out.clear();
  // The stock runs by serial; a stable sort by id keeps equal ids by serial.
  std::vector<const Stock::value_type*> matching;
  for (const Stock::value_type& entry : stock) {
    if ((entry.second->kind & kindMask) != 0) matching.push_back(&entry);
  }
  std::stable_sort(matching.begin(), matching.end(),
                   [](const Stock::value_type* a, const Stock::value_type* b) {
                     return a->second->itemId < b->second->itemId;
                   });
  for (size_t i = firstIndex; i < matching.size(); ++i) {
    if (count != 0 && out.size() >= count) break;
    out.emplace_hint(out.end(), matching[i]->second->itemId, matching[i]->second);
  }
  return !out.empty();
}

uint32_t TShopRecord::CountStock(uint32_t kindMask, uint32_t firstIndex, uint16_t count) const {
  uint32_t matching = 0;
  for (const Stock::value_type& entry : stock) {
    if ((entry.second->kind & kindMask) != 0) ++matching;
  }
  // The comparison guards the unsigned subtraction: 3 matches with firstIndex 5 give 0 instead of
  // wrapping round.
  const uint32_t left = matching > firstIndex ? matching - firstIndex : 0;
  return count != 0 && left > count ? count : left;
}

TShopRecord::ItemPtr TShopRecord::TakeStockItem(uint32_t serial) {
  const auto found = stock.find(serial);
  if (found == stock.end()) {
    vornSDK::Common::WriteLogLine(
        vornSDK::Common::MakeString("TShopRecord::TakeStockItem: shop %lu holds no item %lu",
                                    static_cast<unsigned long>(id), static_cast<unsigned long>(serial)),
        "not in stock");
    // An unknown serial yields an empty pointer, which the caller has to test for.
    return ItemPtr();
  }
  ItemPtr item = found->second;
  stock.erase(found);
  return item;
}

void TShopRecord::AddSoldItem(uint32_t serial) { AddStockItem(GetItemManager()->GetItem(serial)); }

void TShopRecord::AddStockItem(const ItemPtr& item) {
  if (stock.size() >= StockLimit) return;
  // The serial is the key, so adding one that is already there replaces its entry.
  stock[item->serial] = item;
}
