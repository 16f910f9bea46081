// The hero's status: for now its money, hit points and current class with the
// save block they go into, whether the hero plays in the extra-dungeon class
// (which times the extra dungeon's clock), the element of its attacks, the
// pending level-up with its messages, the passives in force, and the payment
// and the start of the class skill. The class records (level and experience
// of every class) come with the class table; the block holds one (u8, u32
// level, u32) entry for each of them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "Status/TClassRecord.h"

class TCharacter;

class THeroStatus {
 public:
  static constexpr uint32_t StartMoney = 200;
  static constexpr uint32_t StartClass = 0x1;
  // The classes whose class skill only a reaction state may start.
  static constexpr uint32_t GuardCounterClass = 0x40;
  static constexpr uint32_t DownCounterClass = 0x200;

  THeroStatus();
  virtual ~THeroStatus() = default;

  // New game: the start money, class 0x1, full hit points, no level-up.
  void Reset();
  // u32 money, u32 hit points, u32 current class bit, then the class records.
  void Save(vornSDK::Common::IByteStream& stream) const;
  void Load(vornSDK::Common::IByteStream& stream);

  // Adds (or with a negative amount takes) hit points, kept within
  // 0..maximum; answers the new hit points.
  uint32_t AddHp(int32_t amount);

  uint32_t GetMoney() const { return money; }
  void SetMoney(uint32_t value) { money = value; }
  uint32_t GetHp() const { return hitPoints; }
  void SetHp(uint32_t value) { hitPoints = value < maxHitPoints ? value : maxHitPoints; }
  uint32_t GetMaxHp() const { return maxHitPoints; }
  // Stands for the class table's maximum until it exists.
  void SetMaxHp(uint32_t value) { maxHitPoints = value; }
  // Hit points over the maximum, and the heal still to come over the maximum
  // (0 without a maximum).
  float GetHpRatio() const { return RatioOf(hitPoints); }
  float GetHealPoolRatio() const { return RatioOf(healPool); }
  void SetHealPool(uint32_t points) { healPool = points; }
  // The current class's record; filled by hand until the class table exists.
  TClassRecord& GetCurrentClass() { return currentClass; }
  uint32_t GetCurrentClassBit() const { return currentClass.classBit; }
  // The level of the current class.
  uint32_t GetLevel() const { return currentClass.level; }

  // Frames left of the current class skill's lasting effect; not 0 while it
  // runs. The class skills set it.
  uint16_t GetClassSkillCountdown() const { return classSkillCountdown; }
  void SetClassSkillCountdown(uint16_t frames) { classSkillCountdown = frames; }

  bool IsExtraClass() const;
  // Stands for the class change into and out of the extra-dungeon class until
  // the class table exists.
  void SetExtraClass(bool inExtraClass) { extraClass = inExtraClass; }

  // Set by a level-up until the hero's neutral state takes it; the messages
  // of what that level-up taught, in order.
  uint8_t GetLevelUpPending() const { return levelUpPending; }
  void SetLevelUpPending(uint8_t value) { levelUpPending = value; }
  std::vector<std::string>& GetLevelUpMessages() { return levelUpMessages; }

  // Picks the element (1 to 6) of the highest element attack, ties by one
  // draw of the shared generator, and keeps it.
  void ChooseAttackElement();
  uint8_t GetAttackElement() const { return attackElement; }
  // The element attack of parameter index 6 to 11 (fire to dark); stands for
  // the equipment's values until the items have parameters.
  int16_t GetElementAttack(uint32_t index) const;
  void SetElementAttack(uint32_t index, int16_t value);

  // Whether the passive is in force, and its value either way; set by hand
  // until the passive table exists (unknown ids: not in force, 0.0).
  bool HasPassive(uint32_t id) const;
  float GetPassiveValue(uint32_t id) const;
  void SetPassive(uint32_t id, bool inForce, float value);

  // Takes the class skill's cost from the equipped weapon and ring: weapon
  // cost + grade x weapon cost x growth, truncated, and the same for the
  // ring. False, nothing taken, when either is missing or cannot pay, and for
  // the counter classes 0x40 and 0x200 unless allowed.
  bool PayClassSkillCost(uint8_t grade, bool allow);
  // Builds the current class's skill state with the grade and hands it to
  // the hero; the classes 0x40 and 0x200 have none.
  void CreateClassSkillState(TCharacter* hero, uint8_t grade);

 private:
  struct TPassiveEntry {
    bool inForce = false;
    float value = 0.0f;
  };
  static constexpr uint32_t FirstElementIndex = 6;
  static constexpr uint32_t ElementCount = 6;

  uint32_t maxHitPoints = 0;
  uint32_t money = StartMoney;
  uint32_t hitPoints = 0;
  bool extraClass = false;
  uint32_t healPool = 0;
  uint8_t attackElement = 0;
  uint8_t levelUpPending = 0;
  std::vector<std::string> levelUpMessages;
  int16_t elementAttack[ElementCount] = {};
  std::map<uint32_t, TPassiveEntry> passives;
  uint16_t classSkillCountdown = 0;
  TClassRecord currentClass;

  float RatioOf(uint32_t points) const {
    return maxHitPoints == 0 ? 0.0f : static_cast<float>(points) / static_cast<float>(maxHitPoints);
  }
};
