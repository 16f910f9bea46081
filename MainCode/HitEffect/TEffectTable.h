// The added-effect and magic-effect rows. Added effects: per character name, motion and key number, the
// effect that the "AddEffect" motion key plays and where on the character's
// body it is shown. Names get ids 1, 2, 3, ... in the order they are first
// filed; a row's key is (name id << 16) | (motion << 8) | key number.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <map>
#include <string>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {
class CFileSystemManager;
}

// Part codes: 0 no frame, 1 the character's own frame, 2 to 9 its cloth
// part 0 to 7.
struct TAddEffectRow {
  std::string name;
  uint8_t motion = 0;
  uint8_t keyNumber = 0;
  uint32_t effectId = 0;  // 0: nothing is played
  uint8_t parentPart = 0;
  uint8_t positionPart = 0;
  uint8_t thirdPart = 0;
  D3DXVECTOR3 offset{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
  float speedFactor = 0.0f;

  // A row of "AddEffect.tbl": name, motion, key number, effect, the three
  // part codes, offset, direction, speed factor (floats as their bits).
  bool ReadRow(vornSDK::Common::IByteStream& stream);
};

// One row of the magic effects: the effect that the "MagicEffect" key plays
// for a magic key and key number, placed by the same part codes.
struct TMagicEffectRow {
  uint32_t magicKey = 0;
  uint8_t keyNumber = 0;
  uint32_t effectId = 0;  // 0: nothing is played
  uint8_t parentPart = 0;
  uint8_t positionPart = 0;
  uint8_t thirdPart = 0;
  D3DXVECTOR3 offset{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
  float speedFactor = 0.0f;

  // A row of "MagicEffect.tbl": magic key, key number, then as above.
  bool ReadRow(vornSDK::Common::IByteStream& stream);
};

class TEffectTable {
 public:
  // Only the empty row, under key 0.
  TEffectTable();
  // Reads "AddEffect.tbl" and "MagicEffect.tbl" through the file systems; a
  // missing table raises, naming it; a damaged row ends its table (logged),
  // the rows before it kept.
  explicit TEffectTable(vornSDK::Utility::CFileSystemManager& fileSystems);
  virtual ~TEffectTable() = default;

  // Files a row as the table file's rows are filed: a new name takes the next
  // id, a later row of the same key replaces the earlier one, and the
  // direction is normalised (a zero vector stays zero).
  void AddAddEffectRow(const TAddEffectRow& row);
  // 0 for a name no row carries.
  uint16_t FindIdByName(const std::string& name) const;
  // The row of the key, or the empty row of key 0.
  const TAddEffectRow& GetAddEffect(uint32_t key) const;
  // Files a magic row under its magic key and key number (the direction as
  // given); a later row of the same pair replaces the earlier one.
  void AddMagicEffectRow(const TMagicEffectRow& row);
  // The row of the pair, or a row of zeros when either is missing.
  const TMagicEffectRow& GetMagicEffect(uint32_t magicKey, uint8_t keyNumber) const;

 private:
  std::map<uint32_t, TAddEffectRow> addEffects;
  std::map<std::string, uint16_t> nameIds;
  uint16_t lastNameId = 0;
  std::map<uint32_t, std::map<uint8_t, TMagicEffectRow>> magicEffects;
};

// The one table; null until it is set.
TEffectTable* GetEffectTable();
void SetEffectTable(vornSDK::VTL::smart_ptr<TEffectTable> table);
