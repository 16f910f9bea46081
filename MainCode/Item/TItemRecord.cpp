/*
 * Turns one row of each item table into a record. A ReadRow sets the kind, then takes the fields
 * in the order the row stores them, with shared helpers for blocks that several tables have in
 * common; the order of the calls is thus the file layout, and none can be moved, added or dropped
 * without changing the tables. The row reader's ok flag carries a failed read to the end, where
 * ReadRow returns it, and it is checked before values are derived from what was read. Skill and
 * magic rows also register data outside the record while they are read.
 */
#include "Item/TItemRecord.h"

#include "Char/SocketRecords.h"
#include "Common/TScrambledRow.h"
#include "Item/TItemManager.h"

namespace {

constexpr int ClassCount = 20;
constexpr int WeaponKindCount = 9;
// The position is the bit number: "剣" is bit 0 (0x001), "刀" bit 4 (0x010). The flags of a skill
// row follow the same order, so reordering the names would change the meaning of every stored
// mask.
const char* const WeaponKindNames[WeaponKindCount] = {"剣", "曲", "短", "細", "刀", "斧", "棍", "杖", "槌"};

// One byte per class, any nonzero value counting as set: flags at places 0 and 3 give the mask
// 0x9. Twenty classes fit the 32 bits.
void ReadClassFlags(TScrambledRow& in, uint32_t& mask) {
  mask = 0;
  for (int i = 0; i < ClassCount; ++i) {
    uint8_t flag = 0;
    in.U8(flag);
    if (in.ok && flag != 0) mask |= 1u << i;
  }
}

// Six (minimum, maximum) pairs from parameter `first` on.
void ReadRanges(TScrambledRow& in, TItemRecord& r, int first) {
  for (int i = first; i < first + 6; ++i) in.U16(r.paramRanges[i][0]).U16(r.paramRanges[i][1]);
}

// Six single values from parameter `first` on, each filling both ends.
void ReadFixedValues(TScrambledRow& in, TItemRecord& r, int first) {
  // With both ends equal the range has no spread, so a fixed item can share the record layout of a
  // ranged one.
  for (int i = first; i < first + 6; ++i) {
    in.U16(r.paramRanges[i][0]);
    r.paramRanges[i][1] = r.paramRanges[i][0];
  }
}

void ReadSingle(TScrambledRow& in, uint16_t (&range)[2]) {
  in.U16(range[0]);
  range[1] = range[0];
}

void ReadDescriptions(TScrambledRow& in, TItemRecord& r) {
  for (std::string& line : r.description) in.Text(line);
}

void ReadWeaponKind(TScrambledRow& in, TItemRecord& r) {
  std::string kindName;
  in.Text(kindName);
  // A name not in the list gives 0 and does not fail the row; after a failed read the kind keeps
  // its earlier value.
  if (in.ok) r.weaponKind = WeaponKindOfName(kindName);
}

// The table holds bare names: "a" becomes the mesh "a.msh" and the texture "wep.ptx/a". The ok
// checks keep a failed read from leaving a name made of the added part alone.
void ReadWeaponModel(TScrambledRow& in, TItemRecord& r) {
  in.Text(r.meshName);
  if (in.ok) r.meshName += ".msh";
  in.Text(r.textureName);
  if (in.ok) r.textureName = "wep.ptx/" + r.textureName;
}

void ReadArmourLooks(TScrambledRow& in, TItemRecord& r) {
  in.Text(r.armourMesh).Text(r.altArmourMesh).U8(r.gloveFlag).Text(r.armourTexture);
  // An empty name means no armour texture and must stay empty, not become the bare folder
  // "cloth.ptx/".
  if (in.ok && !r.armourTexture.empty()) r.armourTexture = "cloth.ptx/" + r.armourTexture;
  in.Text(r.meshName).Text(r.textureName);
}

void ReadPrices(TScrambledRow& in, TItemRecord& r) { in.U32(r.price).U32(r.sellPrice).U32(r.smithPrice); }

void ReadPower(TScrambledRow& in, TItemRecord& r) { in.U16(r.baseLimit).U32(r.powerLevel).U32(r.secondPower); }

// Upper, pre-filled and lower socket counts with the pre-fill group.
void ReadSocketCounts(TScrambledRow& in, TItemRecord& r) {
  // Read unsigned, then turned signed, so that a stored 0xFFFF becomes -1.
  uint16_t group = 0;
  in.U16(r.upperCountRange[0]).U16(r.upperCountRange[1]);
  in.U16(r.prefillCountRange[0]).U16(r.prefillCountRange[1]).U16(group);
  r.prefillGroup = static_cast<int16_t>(group);
  in.U16(r.lowerCountRange[0]).U16(r.lowerCountRange[1]);
}

void ReadFixedSockets(TScrambledRow& in, TItemRecord& r) {
  for (uint32_t& id : r.fixedUpper) in.U32(id);
  for (uint32_t& id : r.fixedLower) in.U32(id);
}

// One level per class, 0 meaning that the class never learns the item. A 15 in the third place
// adds (0x4, 15, itemId). Entries added before a failed read stay in the learn list.
void ReadLearnLevels(TScrambledRow& in, uint32_t itemId) {
  for (int i = 0; i < ClassCount; ++i) {
    uint16_t level = 0;
    in.U16(level);
    if (!in.ok) return;
    if (level != 0) GetItemManager()->AddLearnEntry(1u << i, level, itemId);
  }
}

}  // namespace

uint16_t WeaponKindOfName(const std::string& name) {
  for (int i = 0; i < WeaponKindCount; ++i) {
    if (name == WeaponKindNames[i]) return static_cast<uint16_t>(1u << i);
  }
  return 0;
}

bool TPlainItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x1;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name);
  for (uint16_t& value : recovery) in.U16(value);
  in.U32(price).U32(sellPrice).Text(meshName).Text(textureName);
  ReadDescriptions(in, *this);
  return in.ok;
}

bool TInportantItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x4;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name).U32(price).Text(meshName).Text(textureName);
  ReadDescriptions(in, *this);
  return in.ok;
}

// The only table that gives ranges for all eighteen parameters; the equipment tables leave out six
// or more.
bool TBuildupItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x2;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name).U32(extraValue).U32(requiredLevel).U16(baseRange[0]).U16(baseRange[1]);
  ReadRanges(in, *this, 0);
  ReadRanges(in, *this, 6);
  ReadRanges(in, *this, 12);
  ReadPrices(in, *this);
  in.Text(meshName).Text(textureName).Text(extraText);
  ReadDescriptions(in, *this);
  return in.ok;
}

// Parameters 6 to 11 are not in a weapon row and stay 0; a ring row leaves out 12 to 17 instead.
bool TWeponItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x8;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name);
  ReadWeaponKind(in, *this);
  in.U32(requiredLevel).U16(baseRange[0]).U16(baseRange[1]);
  ReadPower(in, *this);
  ReadSocketCounts(in, *this);
  in.U32(durabilityRange[0]).U32(durabilityRange[1]).F32(weaponValues[0]).F32(weaponValues[1]);
  ReadRanges(in, *this, 0);
  ReadRanges(in, *this, 12);
  ReadPrices(in, *this);
  ReadWeaponModel(in, *this);
  ReadDescriptions(in, *this);
  ReadClassFlags(in, classMask);
  return in.ok;
}

bool TRingItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x10;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name).U32(requiredLevel).U16(baseRange[0]).U16(baseRange[1]);
  ReadPower(in, *this);
  ReadSocketCounts(in, *this);
  in.U32(durabilityRange[0]).U32(durabilityRange[1]);
  ReadRanges(in, *this, 0);
  ReadRanges(in, *this, 6);
  ReadPrices(in, *this);
  in.Text(meshName).Text(textureName);
  ReadDescriptions(in, *this);
  ReadClassFlags(in, classMask);
  return in.ok;
}

// Unlike a weapon row, this one gives weaponKind as a number, not a name. It has no durability and
// no upper sockets, so those fields stay 0.
bool TGuardItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x20;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name).U32(requiredLevel).U16(armourPart).U16(weaponKind).U16(baseRange[0]).U16(baseRange[1]);
  ReadPower(in, *this);
  in.U16(lowerCountRange[0]).U16(lowerCountRange[1]);
  ReadRanges(in, *this, 0);
  ReadRanges(in, *this, 6);
  ReadPrices(in, *this);
  ReadArmourLooks(in, *this);
  ReadDescriptions(in, *this);
  ReadClassFlags(in, classMask);
  return in.ok;
}

bool TSkillItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x40;
  TScrambledRow in(stream);
  TSkillTableRecord skill;
  in.U32(itemId).Text(name);
  for (uint32_t& motion : skill.motions) in.U32(motion);
  in.U32(skill.cost);
  if (!in.ok) return false;
  skill.counter = itemId == TSkillTableRecord::CounterSkillId ? 1 : 0;
  // The skill's own data goes to a separate record under the same id, as soon as its part of the
  // row is complete; the item fields follow.
  RegisterSkillRecord(itemId, skill);
  in.U16(socketLevel);
  ReadPrices(in, *this);
  in.Text(meshName).Text(textureName).Text(extraText);
  ReadDescriptions(in, *this);
  for (int i = 0; i < WeaponKindCount; ++i) {
    uint8_t flag = 0;
    in.U8(flag);
    // Bits are added to what weaponKind holds, so the record must be fresh, with weaponKind still
    // 0.
    if (in.ok && flag != 0) weaponKind = static_cast<uint16_t>(weaponKind | (1u << i));
  }
  // Checked before the learn levels, so that a row broken off up to here adds nothing to the learn
  // list.
  if (!in.ok) return false;
  ReadLearnLevels(in, itemId);
  return in.ok;
}

bool TMagicItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x80;
  TScrambledRow in(stream);
  TMagicTableRecord magic;
  in.U32(itemId).Text(name);
  magic.magicId = itemId;
  in.U32(magic.castingKind).U16(magic.loopCount).U16(magic.shotCount);
  in.U8(magic.volleyInterval).U8(magic.shotsPerVolley).U8(magic.freeShots).U32(magic.cost).U32(magic.voiceId);
  if (!in.ok) return false;
  // As with skills, registered before the item fields are read; the learn levels wait until those
  // are complete.
  RegisterMagicRecord(itemId, magic);
  in.U16(socketLevel);
  ReadPrices(in, *this);
  in.Text(meshName).Text(textureName).Text(extraText);
  ReadDescriptions(in, *this);
  if (!in.ok) return false;
  ReadLearnLevels(in, itemId);
  return in.ok;
}

bool THoleItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x100;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name).U16(socketLevel);
  ReadPrices(in, *this);
  in.Text(meshName).Text(textureName);
  ReadDescriptions(in, *this);
  return in.ok;
}

// Takes the same kind as TWeponItemRecord, so code that goes by kind treats both alike; only the
// fixed flag tells them apart.
bool TFixWeponItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x8;
  fixed = 1;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name);
  ReadWeaponKind(in, *this);
  in.U32(requiredLevel);
  ReadSingle(in, baseRange);
  ReadPower(in, *this);
  in.U32(durabilityRange[0]);
  // Durability is 32 bits wide, so ReadSingle, which takes a 16-bit range, cannot fill it.
  durabilityRange[1] = durabilityRange[0];
  in.F32(weaponValues[0]).F32(weaponValues[1]);
  ReadFixedValues(in, *this, 0);
  ReadFixedValues(in, *this, 12);
  ReadFixedSockets(in, *this);
  ReadPrices(in, *this);
  ReadWeaponModel(in, *this);
  ReadDescriptions(in, *this);
  ReadClassFlags(in, classMask);
  return in.ok;
}

bool TFixRingItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x10;
  fixed = 1;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name).U32(requiredLevel);
  ReadSingle(in, baseRange);
  ReadPower(in, *this);
  in.U32(durabilityRange[0]);
  durabilityRange[1] = durabilityRange[0];
  ReadFixedValues(in, *this, 0);
  ReadFixedValues(in, *this, 6);
  ReadFixedSockets(in, *this);
  ReadPrices(in, *this);
  in.Text(meshName).Text(textureName);
  ReadDescriptions(in, *this);
  ReadClassFlags(in, classMask);
  return in.ok;
}

bool TFixGuardItemRecord::ReadRow(vornSDK::Common::IByteStream& stream) {
  kind = 0x20;
  fixed = 1;
  TScrambledRow in(stream);
  in.U32(itemId).Text(name).U32(requiredLevel).U16(armourPart).U16(weaponKind);
  ReadSingle(in, baseRange);
  ReadPower(in, *this);
  // A fixed armour row stores one lower socket only; the other four stay 0, which means no socket.
  in.U32(fixedLower[0]);
  ReadFixedValues(in, *this, 0);
  ReadFixedValues(in, *this, 6);
  ReadPrices(in, *this);
  ReadArmourLooks(in, *this);
  ReadDescriptions(in, *this);
  ReadClassFlags(in, classMask);
  return in.ok;
}
