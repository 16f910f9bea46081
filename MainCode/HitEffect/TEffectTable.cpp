#include "HitEffect/TEffectTable.h"

#include "Global/PartialNotice.h"

using namespace vornSDK;

namespace {
VTL::smart_ptr<TEffectTable> effectTable;
}

TEffectTable::TEffectTable() {
  LogPartialOnce("TEffectTable", "\"AddEffect.tbl\" and \"MagicEffect.tbl\" are not read yet: rows are filed by hand");
  addEffects[0] = TAddEffectRow{};
}

void TEffectTable::AddAddEffectRow(const TAddEffectRow& row) {
  auto [named, added] = nameIds.try_emplace(row.name, 0);
  if (added) named->second = ++lastNameId;
  const uint32_t key = (static_cast<uint32_t>(named->second) << 16) | (static_cast<uint32_t>(row.motion) << 8) |
                       row.keyNumber;
  TAddEffectRow& stored = addEffects[key] = row;
  D3DXVec3Normalize(&stored.direction, &stored.direction);
}

uint16_t TEffectTable::FindIdByName(const std::string& name) const {
  const auto found = nameIds.find(name);
  return found == nameIds.end() ? 0 : found->second;
}

const TAddEffectRow& TEffectTable::GetAddEffect(uint32_t key) const {
  const auto found = addEffects.find(key);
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
