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
#include "Status/HeroStatusTables.h"
#include "Status/TCharStatus.h"
#include "Status/TClassRecord.h"

class TCharacter;

class THeroStatus : public TCharStatus {
 public:
  static constexpr uint32_t StartMoney = 200;
  static constexpr uint32_t StartClass = 0x1;
  // The classes whose class skill only a reaction state may start.
  static constexpr uint32_t GuardCounterClass = 0x40;
  static constexpr uint32_t DownCounterClass = 0x200;

  THeroStatus();
  ~THeroStatus() override = default;

  // New game: the start money, class 0x1, full hit points, no level-up.
  void Reset();
  // u32 money, u32 hit points, u32 current class bit, then the class records.
  void Save(vornSDK::Common::IByteStream& stream) const;
  void Load(vornSDK::Common::IByteStream& stream);

  // Adds (or with a negative amount takes) hit points, kept within
  // 0..maximum; answers the new hit points.
  uint32_t AddHp(int32_t amount) override;

  uint32_t GetMoney() const { return money; }
  static constexpr uint32_t MaxMoney = 999999;
  // Adds money, never above MaxMoney.
  void AddMoney(uint32_t amount);
  // Adds to the pending heal pool, so that hit points plus pool stay within
  // the maximum.
  void AddRecovery(uint32_t amount) override;
  uint32_t GetHealPool() const { return healPool; }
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
  uint32_t GetLevel() const override { return currentClass.level; }

  // Frames left of the current class skill's lasting effect; not 0 while it
  // runs. The class skills set it.
  uint16_t GetClassSkillCountdown() const { return classSkillCountdown; }
  void SetClassSkillCountdown(uint16_t frames) { classSkillCountdown = frames; }

  bool IsExtraClass() const;
  // Stands for the class change into and out of the extra-dungeon class until
  // the class table exists.
  void SetExtraClass(bool inExtraClass) { extraClass = inExtraClass; }

  // The experience of defeating the enemy, added to the current class;
  // answers the gain.
  uint32_t GainExp(const TCharStatus& enemy);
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

  // Whether the passive is in force (a class of the class table that grants
  // it has reached its level, whichever class is current), its value either
  // way, and its record; an unknown id: not in force, 0.0, an empty record.
  bool HasPassive(uint32_t id) const;
  float GetPassiveValue(uint32_t id) const;
  const TPassiveRecord& GetPassiveRecord(uint32_t id) const;
  // Rewrites the passive's row: its value and, in force, granted at level 1
  // of the current class (filed in the class table when missing there).
  void SetPassive(uint32_t id, bool inForce, float value);

  // Takes the class skill's cost from the equipped weapon and ring: weapon
  // cost + grade x weapon cost x growth, truncated, and the same for the
  // ring. False, nothing taken, when either is missing or cannot pay, and for
  // the counter classes 0x40 and 0x200 unless allowed.
  bool PayClassSkillCost(uint8_t grade, bool allow);
  // Builds the current class's skill state with the grade and hands it to
  // the hero; the classes 0x40 and 0x200 have none.
  void CreateClassSkillState(TCharacter* hero, uint8_t grade);

  // What the hit reception reads and changes (THeroStatusBattle.cpp).
  // The element defence of parameter index 6 to 11 as a percentage change of
  // the damage taken; set directly until the armour has parameters.
  int16_t GetElementDefense(uint16_t index) const;
  void SetElementDefense(uint16_t index, int16_t value);
  // (percentage + 100.005) x 0.01, never below 0.
  float GetElementDefenseRate(uint16_t index) const override;
  float GetElementAttackRate(uint16_t index) const override;
  float GetFamilyRate(uint16_t index) const override;
  // The attack and defence values and DEX and CON: the current class's
  // growth at its level plus the equipment's parameters.
  int16_t GetPhysicalAttack() const override;
  int16_t GetPhysicalDefense() const override;
  int16_t GetMagicAttack() const override;
  int16_t GetMagicDefense() const override;
  int16_t GetDex() const override;
  int16_t GetCon() const override;
  // Adds the amount to the heal pool, which is paid out over time; hit
  // points and pool stay within the maximum.
  void Heal(int32_t amount) override;
  // The damage of a hit: its power less the defence, by the level difference,
  // the rate, the row's damage factor (at most 2.0), the power rate and the
  // element for magic, and the hit's scale, each step truncated.
  int16_t ApplyHit(THit& hit, float rate) override;
  // The same with the factor given in place of the row's (a guarded hit).
  int16_t ApplyHitWithRates(THit& hit, float rate, float factor);
  // The sum of an item parameter (0 to 17) over the equipped weapon, ring and
  // three armour parts, as a signed 16-bit value.
  int16_t GetEquipmentParam(uint16_t index) const;

  // The class skill's lasting effect (THeroClassSkill.cpp): the charge grade
  // or element of the last class skill.
  uint32_t GetClassSkillCharge() const { return classSkillCharge; }
  void SetClassSkillCharge(uint32_t value) { classSkillCharge = value; }
  // One frame of the lasting effect: true on the frame that ends it, which
  // also runs ResetClassCounters.
  bool TickClassCountdown();
  // Ends the lasting effect: countdown 0, the current class's 18 bonuses 0,
  // the charge thresholds k x (charge speed + 12) again.
  void ResetClassCounters();
  // Starts the current class's lasting effect on the hero again (entering a
  // dungeon map while it runs), for the classes whose effect lasts.
  void RestoreClassSkillEffect(TCharacter* hero);
  // The hero's states build the class skill states; they tell the status how
  // (the status cannot reach them itself). Null hooks do nothing.
  using ClassSkillFactory = void (*)(TCharacter* hero, uint32_t classBit, uint8_t grade);
  using LastingEffectStarter = void (*)(TCharacter* hero, uint32_t classBit);
  static void SetClassSkillHooks(ClassSkillFactory factory, LastingEffectStarter starter);

 private:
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
  uint16_t classSkillCountdown = 0;
  TClassRecord currentClass;
  int16_t elementDefense[ElementCount] = {};
  uint32_t classSkillCharge = 0;

  float RatioOf(uint32_t points) const {
    return maxHitPoints == 0 ? 0.0f : static_cast<float>(points) / static_cast<float>(maxHitPoints);
  }
};
