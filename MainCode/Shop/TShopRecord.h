// One shop: a ShopTable.tbl row (shop id, the name shown in the shop menu's
// header, which of the five buying categories it sells) and the shop's stock
// of real items, filed in the item manager like every other item and held
// here by serial.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Common/vornByteStream.h"
#include "Item/TItem.h"
#include "VTL/smart_ptr.h"

class TShopRecord {
 public:
  using ItemPtr = vornSDK::VTL::smart_ptr<TItem>;
  // Serial -> item.
  using Stock = std::map<uint32_t, ItemPtr>;
  // A page of the stock: item id -> item, equal ids by ascending serial.
  using StockPage = std::multimap<uint32_t, ItemPtr>;

  // Weapons, rings, armour, items, reinforcement items.
  static constexpr size_t CategoryCount = 5;
  // A sold item joins a stock of fewer entries than this.
  static constexpr size_t StockLimit = 30;

  // The row's fields in file order: id, name, five flags.
  bool Read(vornSDK::Common::IByteStream& stream);
  bool ReadRow(vornSDK::Common::IByteStream& stream) { return Read(stream); }

  uint32_t GetId() const { return id; }
  const std::string& GetName() const { return name; }
  const uint8_t* GetCategoryFlags() const { return categoryFlags; }
  const Stock& GetStock() const { return stock; }

  // Empties `out`, then copies the stock entries whose kind shares a bit
  // with the mask, ordered by item id (then serial), from position
  // `firstIndex` on, at most `count` of them (0: no limit). True when `out`
  // holds any.
  bool QueryStock(StockPage& out, uint32_t kindMask, uint32_t firstIndex, uint16_t count) const;
  // How many entries QueryStock would give, without copying any.
  uint32_t CountStock(uint32_t kindMask, uint32_t firstIndex, uint16_t count) const;
  // Takes the entry out of the stock and answers its item; a serial not in
  // the stock answers an empty pointer (logged).
  ItemPtr TakeStockItem(uint32_t serial);
  // The filed item of the serial into the stock (AddStockItem).
  void AddSoldItem(uint32_t serial);
  // Files the item under its serial while the stock holds fewer than 30
  // entries; else nothing.
  void AddStockItem(const ItemPtr& item);
  // Files the item whatever the stock holds (the stock's own rebuild).
  void PutInStock(const ItemPtr& item) { stock[item->serial] = item; }
  // The entries go; the items stay filed in the item manager.
  void ClearStock() { stock.clear(); }

  uint32_t id = 0;
  std::string name;
  uint8_t categoryFlags[CategoryCount] = {};
  Stock stock;
};
