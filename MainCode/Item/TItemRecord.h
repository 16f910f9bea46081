// The fixed data of one item id, as the twelve item tables give it: one
// record class per table, all of one layout; each class reads its own row
// layout. Ranges are (minimum, maximum); a Fix table's single value fills both.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "Item/TItemTexts.h"

class TItem;

// What refining gives the new item.
struct TRefinedValues {
  int16_t baseValue = 0;
  uint32_t maxDurability = 0;
  int16_t params[18] = {};
};

class TItemRecord : public TItemTexts {
 public:
  TItemRecord() = default;
  TItemRecord(const TItemRecord&) = default;
  TItemRecord& operator=(const TItemRecord&) = default;
  virtual ~TItemRecord() = default;

  // The values refining `item` into this record's item gives it.
  TRefinedValues GetRefinedValues(const TItem& item) const;

  uint32_t itemId = 0;
  uint32_t kind = 0;
  uint32_t extraValue = 0;
  uint32_t requiredLevel = 0;
  uint8_t gloveFlag = 0;
  uint32_t classMask = 0;
  uint8_t fixed = 0;
  uint32_t price = 0;
  uint32_t sellPrice = 0;
  uint16_t recovery[4] = {};
  uint32_t smithPrice = 0;
  uint16_t socketLevel = 0;
  uint16_t armourPart = 0;
  uint16_t paramRanges[18][2] = {};
  uint16_t baseRange[2] = {};
  uint16_t baseLimit = 0;
  uint32_t powerLevel = 0;
  uint32_t secondPower = 0;
  uint16_t upperCountRange[2] = {};
  uint16_t prefillCountRange[2] = {};
  int16_t prefillGroup = 0;
  uint16_t lowerCountRange[2] = {};
  float weaponValues[2] = {0.0f, 0.0f};
  uint16_t weaponKind = 0;
  uint32_t durabilityRange[2] = {};
  // Per socket: 0 nothing, 0xFFFFFFFF open and empty, else the id made into it.
  uint32_t fixedUpper[5] = {};
  uint32_t fixedLower[5] = {};
};

// The weapon kind bit of a kind name ("剣" 0x001 … "槌" 0x100); 0 for any other.
uint16_t WeaponKindOfName(const std::string& name);

#define VORN_ITEM_RECORD_CLASS(Name)                      \
  class Name : public TItemRecord {                       \
   public:                                                \
    bool ReadRow(vornSDK::Common::IByteStream& stream);   \
  };

VORN_ITEM_RECORD_CLASS(TPlainItemRecord)
VORN_ITEM_RECORD_CLASS(TInportantItemRecord)
VORN_ITEM_RECORD_CLASS(TBuildupItemRecord)
VORN_ITEM_RECORD_CLASS(TWeponItemRecord)
VORN_ITEM_RECORD_CLASS(TRingItemRecord)
VORN_ITEM_RECORD_CLASS(TGuardItemRecord)
VORN_ITEM_RECORD_CLASS(TSkillItemRecord)
VORN_ITEM_RECORD_CLASS(TMagicItemRecord)
VORN_ITEM_RECORD_CLASS(THoleItemRecord)
VORN_ITEM_RECORD_CLASS(TFixWeponItemRecord)
VORN_ITEM_RECORD_CLASS(TFixRingItemRecord)
VORN_ITEM_RECORD_CLASS(TFixGuardItemRecord)

#undef VORN_ITEM_RECORD_CLASS

// A refining recipe row: base id, result id, price, five material ids.
struct TCreateWeponRecord {
  uint32_t baseId = 0;
  uint32_t resultId = 0;
  uint32_t price = 0;
  uint32_t materials[5] = {};
};
