/*
 * Stores records by item id and finds the one a charged attack should use. A look-up goes from the
 * attack input to a charge grade, from the grade to a socket serial of the worn item, from the
 * serial to an item id and from there to the record. Records must be registered before the first
 * look-up, since a socket item without one counts as a miss.
 */
#include "Char/SocketRecords.h"

#include <map>

#include "Char/composite/TButtonEvent.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Global/ItemServices.h"

using namespace vornSDK;

namespace {

std::map<uint32_t, TSkillTableRecord>& SkillTable() {
  static std::map<uint32_t, TSkillTableRecord> table;
  return table;
}

std::map<uint32_t, TMagicTableRecord>& MagicTable() {
  static std::map<uint32_t, TMagicTableRecord> table;
  return table;
}

// The serial in the highest filled upper socket at or below the grade, or 0.
uint32_t FindSocketSerial(uint32_t kind, uint16_t attackInput) {
  // Socket indices start at 0, so grade 3 tries sockets 2, 1 and 0 in turn and the first filled
  // one wins. Grade 0 skips the loop.
  for (uint32_t grade = TButtonEvent::GradeOf(attackInput); grade > 0; --grade) {
    const uint32_t serial = WornSocketSerial(kind, grade - 1);
    if (serial != 0) return serial;
  }
  return 0;
}

template <class Record>
bool LookUp(const std::map<uint32_t, Record>& table, uint32_t kind, uint16_t attackInput, Record* out,
            const char* what) {
  const uint32_t serial = FindSocketSerial(kind, attackInput);
  // An empty reach is an ordinary outcome and stays out of the log, unlike the missing record
  // below.
  if (serial == 0) return false;
  const uint32_t itemId = ItemIdOfSerial(serial);
  const auto found = table.find(itemId);
  if (found == table.end()) {
    Common::WriteLogLine(Common::MakeString("%s: no record for the socket item %u; a plain attack instead", what,
                                            static_cast<unsigned>(itemId)));
    return false;
  }
  *out = found->second;
  return true;
}

}  // namespace

void RegisterSkillRecord(uint32_t skillId, const TSkillTableRecord& record) {
  TSkillTableRecord& stored = SkillTable()[skillId];
  stored = record;
  // Set after the copy, which would otherwise overwrite it with the caller's flag.
  stored.counter = skillId == TSkillTableRecord::CounterSkillId ? 1 : 0;
}

void RegisterMagicRecord(uint32_t magicId, const TMagicTableRecord& record) {
  // The magic state has motions for casting kinds 0 to 6 only; another would
  // loop the standing motion for good.
  constexpr uint32_t LastCastingKind = 6;
  // Refused before the table is touched, so an earlier record of the same id survives.
  if (record.castingKind > LastCastingKind) {
    Common::WriteLogLine(Common::MakeString("RegisterMagicRecord: magic %u has casting kind %u (0 to %u); refused",
                                            static_cast<unsigned>(magicId), static_cast<unsigned>(record.castingKind),
                                            static_cast<unsigned>(LastCastingKind)));
    return;
  }
  MagicTable()[magicId] = record;
}

bool GetWeaponSocketSkill(TSkillTableRecord* out, uint16_t attackInput) {
  return LookUp(SkillTable(), EquippedWeapon, attackInput, out, "GetWeaponSocketSkill");
}

bool GetRingSocketMagic(TMagicTableRecord* out, uint16_t attackInput) {
  return LookUp(MagicTable(), EquippedRing, attackInput, out, "GetRingSocketMagic");
}

bool GetMagicRecord(TMagicTableRecord* out, uint32_t magicId) {
  const auto found = MagicTable().find(magicId);
  if (found == MagicTable().end()) return false;
  *out = found->second;
  return true;
}

void ClearSocketRecords() {
  SkillTable().clear();
  MagicTable().clear();
}
