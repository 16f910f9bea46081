// The shops' three data tables, read once when the shop manager is made:
//
//   ShopTable.tbl       one row per shop (TShopRecord)
//   ShopExpTable.tbl    u8 shop level, u32 experience increment
//   ShopGuardTable.tbl  u32 item id, u8 the smallest limit level it is stocked at
//
// All three are common data tables (TTableReader): a plain or scrambled
// header, rows always scrambled.
#pragma once

#include <cstdint>

#include "Common/TTableReader.h"
#include "Common/vornByteStream.h"
#include "Shop/TShopRecord.h"

// One level of the shared shop level: the shop experience at which it rises.
struct TShopExpRecord {
  uint8_t level = 0;
  // As a row of the file: the increment over the rows before it; once read
  // by TShopExpTableReader: the running total.
  uint32_t experience = 0;

  bool Read(vornSDK::Common::IByteStream& stream);
  bool ReadRow(vornSDK::Common::IByteStream& stream) { return Read(stream); }
};

// An item the shops may stock.
struct TShopGuardRecord {
  uint32_t itemId = 0;
  uint8_t level = 0;

  bool Read(vornSDK::Common::IByteStream& stream);
  bool ReadRow(vornSDK::Common::IByteStream& stream) { return Read(stream); }
};

using TShopTableReader = TTableReader<TShopRecord>;
using TShopGuardTableReader = TTableReader<TShopGuardRecord>;

// Turns the increments into running totals as the rows are read: a row's
// experience is its own increment and those of every row before it in this
// reader (a reader that is cleared starts again from 0).
class TShopExpTableReader : public TTableReader<TShopExpRecord> {
 public:
  bool Parse(vornSDK::Common::IByteStream& stream) override;
};
