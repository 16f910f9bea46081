// The hero's status: money, hit points with a heal pool paid out over time,
// the current class (a record of the class table, or the copy played from
// level 1 in the extra dungeon) with its level, experience and the stats that
// follow from it and the equipment, the element of the hero's attacks, the
// class skill's cost and lasting effect, the passives in force and the save
// block of all of it. Exactly one lives in the status manager.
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
  static constexpr uint32_t MaxMoney = 999999;
  // The classes whose class skill only a reaction state may start.
  static constexpr uint32_t GuardCounterClass = 0x40;
  static constexpr uint32_t DownCounterClass = 0x200;
  // The global event flag set when another chapter's cleared save was taken
  // over: the class level cap is then 12 instead of 10.
  static constexpr uint16_t ClearedChapterFlag = 10000;
  static constexpr uint32_t LevelCap = 10;
  static constexpr uint32_t ClearedLevelCap = 12;
  static constexpr uint16_t HealInterval = 120;

  // Reads the hero's tables (once a run) and starts in class 0x1.
  THeroStatus();
  // The current class may be the status's own copy: not copyable.
  THeroStatus(const THeroStatus&) = delete;
  THeroStatus& operator=(const THeroStatus&) = delete;
  ~THeroStatus() override = default;

  // New game: every class's progress starts over, class 0x1, the start
  // money, full hit points, no heal pending, no class skill running.
  void Reset();
  // u32 money, u32 hit points, u32 current class bit, then per class of the
  // class table in ascending bit order u8 available, u32 level, u32
  // experience. Load reads the same and changes to the class read (full hit
  // points, the real record); an unknown class bit loads as 0x1, money above
  // the cap as the cap, a block cut short raises naming the hero status block.
  void Save(vornSDK::Common::IByteStream& stream) const;
  void Load(vornSDK::Common::IByteStream& stream);

  // ---- hit points and money ----
  uint32_t GetHp() const { return hitPoints; }
  uint32_t GetMaxHp() const { return maxHitPoints; }
  // Sets the hit points within 0..maximum (rest, scripted scenes).
  void SetHp(uint32_t value) { hitPoints = value < maxHitPoints ? value : maxHitPoints; }
  // Fixes the maximum until the class values are next applied (scripted
  // fights and fixtures).
  void SetMaxHp(uint32_t value) { maxHitPoints = value; }
  // Hit points plus amount within 0..maximum, the heal pool trimmed to what
  // is missing; a loss in a dungeon while the field runs shows a popup over
  // the hero. Answers the new hit points.
  uint32_t AddHp(int32_t amount) override;
  // Adds to the heal pool (nothing without hit points), never beyond what is
  // missing; the pool is paid out by UpdateHealOverTime.
  void Heal(int32_t amount) override;
  void AddRecovery(uint32_t amount) override;
  // Once a frame while hit points and pool are both above 0: every 120 frames
  // 0.7 percent of the maximum (at least 1, at most the pool) moves from the
  // pool to the hit points.
  void UpdateHealOverTime();
  uint32_t GetHealPool() const { return healPool; }
  void SetHealPool(uint32_t points) { healPool = points; }
  // Hit points and heal pool over the maximum (0 without a maximum).
  float GetHpRatio() const { return RatioOf(hitPoints); }
  float GetHealPoolRatio() const { return RatioOf(healPool); }

  uint32_t GetMoney() const { return money; }
  void SetMoney(uint32_t value) { money = value > MaxMoney ? MaxMoney : value; }
  // Adds, never above MaxMoney (summed in 64 bits); answers the new money.
  uint32_t AddMoney(uint32_t amount);
  // False and nothing paid when the money held is less than the amount.
  bool PayMoney(uint32_t amount);

  // ---- classes ----
  // The current class's record: the class table's or the extra-dungeon copy.
  TClassRecord& GetCurrentClass() { return *currentClass; }
  const TClassRecord& GetCurrentClass() const { return *currentClass; }
  uint32_t GetCurrentClassBit() const { return currentClassBit; }
  const std::string& GetClassName() const { return className; }
  // The class table's record of the bit (an empty one is filed for a bit the
  // table lacks).
  TClassRecord& GetClassRecord(uint32_t classBit) const;
  // The level of the class table's record of the current bit, also while the
  // copy is played.
  uint32_t GetClassLevel() const { return GetClassRecord(currentClassBit).level; }
  // The level of the current class.
  uint32_t GetLevel() const override { return currentClass->level; }
  bool IsExtraClass() const { return currentClass == &extraClass; }
  // Leaves the current class (its class skill effect cleared), takes the
  // class table's record of the bit, its values, and full hit points.
  void ChangeClass(uint32_t classBit);
  // Sets out into the extra dungeon: the current record copied and played
  // from level 1 without experience until the next ChangeClass.
  void EnterExtraClass();
  // The charge thresholds from the current class's charge speed; the base
  // stats and the maximum from its growth at its level. Hit points stay.
  void ApplyClassValues();

  // ---- experience ----
  uint32_t GetExp() const { return currentClass->experience; }
  // The experience needed to leave the current level (the extra table's
  // while the copy is played); 0 for a level the table lacks.
  uint32_t GetNextExp() const;
  // The experience of defeating the enemy, by the level difference, added to
  // the current class; at most one level is gained. 0 at the level cap (10,
  // 12 once another chapter was cleared) and while the copy has caught up
  // with the real record. Answers the gain.
  uint32_t GainExp(const TCharStatus& enemy);
  // Set by a level-up until the hero's neutral state takes it; the messages
  // of what that level-up taught, in order.
  uint8_t GetLevelUpPending() const { return levelUpPending; }
  void SetLevelUpPending(uint8_t value) { levelUpPending = value; }
  std::vector<std::string>& GetLevelUpMessages() { return levelUpMessages; }

  // ---- values ----
  // Stat k (0 STR to 5 MEN): base + class skill bonus + base x the
  // equipment's percentage of k, truncated.
  int16_t GetStatValue(uint16_t stat) const;
  int16_t GetBaseStat(uint16_t stat) const { return stat < TClassRecord::StatCount ? baseStats[stat] : 0; }
  // The ring's element attack, the armour's element defence as the change of
  // damage taken (negative = less) with the element passives, and the
  // weapon's family bonus with the class skill bonus and the family
  // passives; percentages, parameter index 6 to 11 and 12 to 17.
  int16_t GetElementAttack(uint16_t index) const;
  int16_t GetElementDefense(uint16_t index) const;
  int16_t GetFamilyBonus(uint16_t index) const;
  // (percentage + 100.005) x 0.01, never below 0.
  float GetElementAttackRate(uint16_t index) const override;
  float GetElementDefenseRate(uint16_t index) const override;
  float GetFamilyRate(uint16_t index) const override;
  int16_t GetPhysicalAttack() const override;
  int16_t GetPhysicalDefense() const override;
  int16_t GetMagicAttack() const override;
  int16_t GetMagicDefense() const override;
  int16_t GetDex() const override { return GetStatValue(1); }
  int16_t GetCon() const override { return GetStatValue(3); }
  // The sum of an item parameter (0 to 17) over the equipped weapon, ring and
  // three armour parts, as a signed 16-bit value.
  int16_t GetEquipmentParam(uint16_t index) const;

  // ---- damage ----
  // The damage of a hit: its power less the defence of its attack kind, by
  // the level difference, the rate, the row's damage factor (at most 2.0),
  // for magic the power rate and the element, and the hit's scale, each step
  // truncated; taken through AddHp. 0 without hit points or when the power is
  // below the defence (then nothing changes).
  int16_t ApplyHit(THit& hit, float rate) override;
  // The same with the factor given in place of the row's (a guarded hit).
  int16_t ApplyHitWithRates(THit& hit, float rate, float factor);

  // ---- attack element ----
  // Picks the element (1 to 6) of the highest element attack, ties by one
  // draw of the shared generator, and keeps it.
  void ChooseAttackElement();
  uint8_t GetAttackElement() const { return attackElement; }

  // ---- passives ----
  // Whether the passive is in force (a class of the class table that grants
  // it has reached its level, whichever class is current), its value either
  // way, and its record; an unknown id: not in force, 0.0, an empty record.
  bool HasPassive(uint32_t id) const;
  float GetPassiveValue(uint32_t id) const;
  const TPassiveRecord& GetPassiveRecord(uint32_t id) const;
  // Rewrites the passive's row: its value and, in force, granted at level 1
  // of the current class (scripted trials and fixtures).
  void SetPassive(uint32_t id, bool inForce, float value);

  // ---- class skill (THeroClassSkill.cpp) ----
  // Takes the class skill's cost from the equipped weapon and ring: weapon
  // cost + grade x weapon cost x growth, truncated, and the same for the
  // ring. False, nothing taken, when either is missing or cannot pay, and for
  // the counter classes 0x40 and 0x200 unless forced.
  bool PayClassSkillCost(uint8_t grade, bool force);
  // Builds the current class's skill state with the grade and hands it to
  // the hero; the classes 0x40 and 0x200 have none.
  void CreateClassSkillState(TCharacter* hero, uint8_t grade);
  // Frames left of the current class skill's lasting effect; not 0 while it
  // runs. The class skill states set it.
  uint16_t GetClassSkillCountdown() const { return classSkillCountdown; }
  void SetClassSkillCountdown(uint16_t frames) { classSkillCountdown = frames; }
  // The charge grade (or element) of the last class skill.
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
  // Whether the class's lasting effect is started again on a dungeon map.
  static bool RestartsLastingEffect(uint32_t classBit);
  // The hero's states build the class skill states; they tell the status how
  // (the status cannot reach them itself). Null hooks do nothing.
  using ClassSkillFactory = void (*)(TCharacter* hero, uint32_t classBit, uint8_t grade);
  using LastingEffectStarter = void (*)(TCharacter* hero, uint32_t classBit);
  static void SetClassSkillHooks(ClassSkillFactory factory, LastingEffectStarter starter);

  // What the status asks of the event system and the interface, installed by
  // them: a global event flag (0 without a reader) and the popup of the
  // damage the hero takes, at an offset from the hero.
  using GlobalFlagReader = uint16_t (*)(uint16_t flag);
  using DamagePopup = void (*)(int32_t damage, float offsetX, float offsetY, float offsetZ);
  static void SetFieldHooks(GlobalFlagReader flagReader, DamagePopup popup);

 private:
  static constexpr uint16_t FirstElementIndex = 6;
  static constexpr uint16_t ElementCount = 6;

  // The button tracker's five charge thresholds k x (charge speed + 12).
  static void SetChargeThresholds(uint8_t chargeSpeed);
  void LevelUp();

  std::string className;
  uint32_t maxHitPoints = 0;
  uint32_t healPool = 0;
  uint16_t healTimer = 0;
  int16_t baseStats[TClassRecord::StatCount] = {};
  uint8_t attackElement = 0;
  TClassRecord* currentClass = &extraClass;
  uint32_t money = StartMoney;
  uint32_t hitPoints = 0;
  uint32_t currentClassBit = StartClass;
  uint16_t classSkillCountdown = 0;
  uint32_t classSkillCharge = 0;
  uint8_t levelUpPending = 0;
  std::vector<std::string> levelUpMessages;
  TClassRecord extraClass;

  float RatioOf(uint32_t points) const {
    return maxHitPoints == 0 ? 0.0f : static_cast<float>(points) / static_cast<float>(maxHitPoints);
  }
};
