/*
 * Reads a hero class from its table row and moves its progress to and from the save. ReadRow fills
 * the fixed figures and ends with fresh progress, so Load has to come after it to bring saved
 * progress back.
 */
#include "Status/TClassRecord.h"

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/TScrambledRow.h"

using namespace vornSDK::Common;

void TClassRecord::Save(IByteStream& stream) const {
  // The byte order is low byte first, and the sequence of fields must stay the one Load reads.
  const uint8_t bytes[9] = {available,
                            static_cast<uint8_t>(level),
                            static_cast<uint8_t>(level >> 8),
                            static_cast<uint8_t>(level >> 16),
                            static_cast<uint8_t>(level >> 24),
                            static_cast<uint8_t>(experience),
                            static_cast<uint8_t>(experience >> 8),
                            static_cast<uint8_t>(experience >> 16),
                            static_cast<uint8_t>(experience >> 24)};
  if (!stream.Write(bytes, sizeof bytes)) VORN_THROW(CRuntimeException, "TClassRecord::Save");
}

void TClassRecord::Load(IByteStream& stream) {
  TCheckedReader in(stream, "save file");
  available = in.U8("class available flag");
  level = in.U32("class level");
  experience = in.U32("class experience");
}

void TClassRecord::ResetProgress() {
  available = classBit == FirstClass ? 1 : 0;
  experience = 0;
  level = 1;
}

bool TClassRecord::ReadRow(IByteStream& s) {
  TScrambledRow in(s);
  // The reads follow the row's column order, not the order of the members; moving one would shift
  // all later values.
  in.Text(name).Text(secondName).U32(classBit).U16(weaponCost).U16(ringCost).F32(costGrowth).U16(skillDuration);
  in.F32(skillFactor).F32(skillGrowth).U16(hpCoefficient);
  for (uint16_t& coefficient : statCoefficients) in.U16(coefficient);
  in.U8(spareByte).U8(chargeSpeed);
  for (uint8_t& weaponLevel : weaponLevels) in.U8(weaponLevel);
  in.U8(ringLevel);
  for (std::string& line : description) in.Text(line);
  // Checked once for the whole row, before bonuses and progress are touched.
  if (!in.ok) return false;
  for (int16_t& bonus : classSkillBonus) bonus = 0;
  // Needs classBit from this row, as it decides whether the class starts available.
  ResetProgress();
  return true;
}
