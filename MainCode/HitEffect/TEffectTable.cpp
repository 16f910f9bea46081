/*
 * Files effect rows read from two tables and looks them up for motion and magic keys. FindIdByName
 * turns a name into the id that goes into the packed key for GetAddEffect; magic rows are found
 * directly by magic key and key number. A failed lookup returns a reference to an empty row, whose
 * effectId of 0 means that nothing is played. One shared table is held here and replaced whole by
 * SetEffectTable.
 */
#include "HitEffect/TEffectTable.h"

#include "Common/ReadGameTable.h"
#include "Common/TScrambledRow.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

VTL::smart_ptr<TEffectTable> effectTable;

}  // namespace

bool TAddEffectRow::ReadRow(IByteStream& s) {
  TScrambledRow in(s);
  in.Text(name).U8(motion).U8(keyNumber).U32(effectId).U8(parentPart).U8(positionPart).U8(thirdPart);
  in.Vector(offset).Vector(direction).F32(speedFactor);
  return in.ok;
}

bool TMagicEffectRow::ReadRow(IByteStream& s) {
  TScrambledRow in(s);
  in.U32(magicKey).U8(keyNumber).U32(effectId).U8(parentPart).U8(positionPart).U8(thirdPart);
  in.Vector(offset).Vector(direction).F32(speedFactor);
  return in.ok;
}

TEffectTable::TEffectTable() { addEffects[0] = TAddEffectRow{}; }

TEffectTable::TEffectTable(Utility::CFileSystemManager& fileSystems) {
  ReadGameTable<TAddEffectRow>(fileSystems, "AddEffect.tbl", "TEffectTable", [this](const TAddEffectRow& row) { AddAddEffectRow(row); });
  addEffects[0] = TAddEffectRow{};
  ReadGameTable<TMagicEffectRow>(fileSystems, "MagicEffect.tbl", "TEffectTable",
                                   [this](const TMagicEffectRow& row) { AddMagicEffectRow(row); });
}

void TEffectTable::AddAddEffectRow(const TAddEffectRow& row) {
  auto [named, added] = nameIds.try_emplace(row.name, 0);
  // Ids start at 1, which leaves 0 to mean an unknown name in FindIdByName.
  if (added) named->second = ++lastNameId;
  // Id 2, motion 5 and key number 3 give 0x00020503.
  const uint32_t key = (static_cast<uint32_t>(named->second) << 16) | (static_cast<uint32_t>(row.motion) << 8) |
                       row.keyNumber;
  TAddEffectRow& stored = addEffects[key] = row;
  // Normalises the stored copy, as the given row is const: (0, 3, 4) becomes (0, 0.6, 0.8).
  D3DXVec3Normalize(&stored.direction, &stored.direction);
}

uint16_t TEffectTable::FindIdByName(const std::string& name) const {
  const auto found = nameIds.find(name);
  return found == nameIds.end() ? 0 : found->second;
}

const TAddEffectRow& TEffectTable::GetAddEffect(uint32_t key) const {
  const auto found = addEffects.find(key);
  // at(0) relies on both constructors filing the empty row.
  return found == addEffects.end() ? addEffects.at(0) : found->second;
}

void TEffectTable::AddMagicEffectRow(const TMagicEffectRow& row) { magicEffects[row.magicKey][row.keyNumber] = row; }

const TMagicEffectRow& TEffectTable::GetMagicEffect(uint32_t magicKey, uint8_t keyNumber) const {
  static const TMagicEffectRow none{};
  const auto magic = magicEffects.find(magicKey);
  if (magic == magicEffects.end()) return none;
  const auto row = magic->second.find(keyNumber);
  return row == magic->second.end() ? none : row->second;
}

TEffectTable* GetEffectTable() { return effectTable.get(); }

void SetEffectTable(VTL::smart_ptr<TEffectTable> table) { effectTable = std::move(table); }
