// One hero class: what "TitleTable.tbl" says of it (names, growth
// coefficients, class skill costs and figures, charge speed, weapon and magic
// levels, description) and its progress (class skill bonuses, whether it may
// be chosen, level, experience), which play changes and the save keeps.
//
// Class bits and tags, tag i for bit 1 << i: SOL WAR SCR BSK HLD GNL PDN THF
// WZD DRD SNT SMR SMN LOD SUM SGE GBR EPR DGN NCR. Weapon kinds, index order:
// 0x1 剣, 0x2 曲, 0x4 短, 0x8 細, 0x10 刀, 0x20 斧, 0x40 棍, 0x80 杖, 0x100 槌.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"

class TClassRecord {
 public:
  static constexpr int WeaponKinds = 9;
  static constexpr int ParamCount = 18;
  static constexpr int StatCount = 6;
  static constexpr int DescriptionLines = 4;
  static constexpr uint32_t FirstClass = 0x1;

  TClassRecord() = default;
  TClassRecord(const TClassRecord&) = default;
  TClassRecord& operator=(const TClassRecord&) = default;
  virtual ~TClassRecord() = default;

  // The level for a weapon-kind bit (1, 2, 4 ... 256); 0 for any other value.
  uint8_t GetWeaponLevel(uint32_t weaponKindBit) const {
    for (int k = 0; k < WeaponKinds; ++k) {
      if (weaponKindBit == (1u << k)) return weaponLevels[k];
    }
    return 0;
  }
  // The progress: u8 available, u32 level, u32 experience, raw. Load raises
  // CRuntimeException (naming the save file) when the stream ends early.
  void Save(vornSDK::Common::IByteStream& stream) const;
  void Load(vornSDK::Common::IByteStream& stream);
  // A new game: available only for class 0x1, level 1, experience 0.
  void ResetProgress();
  // One row of "TitleTable.tbl", every value scrambled; false at the first
  // read that fails. The progress starts afresh.
  bool ReadRow(vornSDK::Common::IByteStream& stream);

  std::string name;
  std::string secondName;
  std::string description[DescriptionLines];
  uint32_t classBit = 0;
  uint16_t hpCoefficient = 0;
  // STR, DEX, INT, CON, VIT, MEN.
  uint16_t statCoefficients[StatCount] = {};
  // Durability the class skill takes from the weapon and the ring at charge
  // grade 0, and the growth of both per grade.
  uint16_t weaponCost = 0;
  uint16_t ringCost = 0;
  float costGrowth = 0.0f;
  // The class skill: frames of its lasting effect, its factor (also the
  // chance of a full-force hit of class 0x10000) and its growth per charge
  // grade.
  uint16_t skillDuration = 0;
  float skillFactor = 0.0f;
  float skillGrowth = 0.0f;
  uint8_t spareByte = 0;
  // n of the charge thresholds k x (n + 12).
  uint8_t chargeSpeed = 0;
  uint8_t weaponLevels[WeaponKinds] = {};
  // The magic level: the cap of a ring input's charge grade.
  uint8_t ringLevel = 0;

  // What the running class skill adds, by parameter index 0 to 17.
  int16_t classSkillBonus[ParamCount] = {};
  uint8_t available = 0;
  uint32_t level = 1;
  // Collected in this class, never reset by a level-up.
  uint32_t experience = 0;
};
