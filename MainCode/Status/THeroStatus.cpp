/*
 * Keeps the hero's figures around currentClass, which points either at a record of the shared
 * class table or at the member copy extraClass. ChangeClass and EnterExtraClass move that pointer
 * and then derive base stats and the maximum from the record's level; Reset and Load therefore
 * write the records first and call ChangeClass afterwards. GainExp raises the record and derives
 * the values again when a level is gained. Losses and paid-out healing both pass through AddHp,
 * which also trims the heal pool.
 */
#include "Status/THeroStatus.h"

#include <list>

#include "Common/GameNumerics.h"
#include "Common/TCheckedReader.h"
#include "Common/vornRandom.h"
#include "Global/GameState.h"
#include "Global/SaveStream.h"
#include "Global/ItemServices.h"
#include "Status/HeroStatusTables.h"

using namespace vornSDK;

namespace {

constexpr uint32_t FirstPassive = 1;
// LevelUp compares the passives of this range only, so one with a higher id would come into force
// without a message.
constexpr uint32_t LastPassive = 34;
constexpr const char* PassiveLearned = "を習得した";

// A draw of the shared generator scaled by 2^-32.
float UnitDraw() { return static_cast<float>(static_cast<double>(Common::GetRandom().Next()) * 0x1p-32); }

THeroStatus::GlobalFlagReader globalFlagReader = nullptr;
THeroStatus::DamagePopup damagePopup = nullptr;

}  // namespace

void THeroStatus::SetFieldHooks(GlobalFlagReader flagReader, DamagePopup popup) {
  globalFlagReader = flagReader;
  damagePopup = popup;
}

THeroStatus::THeroStatus() {
  // The tables come first: without them ChangeClass would file an empty record for the start
  // class.
  LoadHeroStatusTables();
  ChangeClass(StartClass);
  GetClassRecord(StartClass).available = 1;
}

void THeroStatus::Reset() {
  for (auto& [bit, record] : GetClassTable()) record.ResetProgress();
  classSkillCountdown = 0;
  classSkillCharge = 0;
  money = StartMoney;
  currentClassBit = StartClass;
  levelUpPending = 0;
  levelUpMessages.clear();
  healPool = 0;
  healTimer = 0;
  attackElement = 0;
  ChangeClass(StartClass);
  GetClassRecord(StartClass).available = 1;
}

void THeroStatus::Save(Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, money);
  WRITE_SAVE_VALUE(uint32_t, stream, hitPoints);
  WRITE_SAVE_VALUE(uint32_t, stream, currentClassBit);
  // Only the table's records are written, so the level and experience of the extra-dungeon copy
  // are not kept.
  for (const auto& [bit, record] : GetClassTable()) record.Save(stream);
}

void THeroStatus::Load(Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file hero status block");
  const uint32_t savedMoney = in.U32("money");
  const uint32_t savedHp = in.U32("hit points");
  const uint32_t savedClass = in.U32("current class");
  // The block has no count: one entry per class of the table, in bit order.
  for (auto& [bit, record] : GetClassTable()) {
    record.available = in.U8("class available flag");
    record.level = in.U32("class level");
    record.experience = in.U32("class experience");
  }
  // A loaded game starts with full hit points, whatever the block held.
  static_cast<void>(savedHp);
  // Money and class are taken over only once the whole block has been read.
  money = savedMoney > MaxMoney ? MaxMoney : savedMoney;
  const ClassTable& classes = GetClassTable();
  // The check keeps an unknown bit from being filed as a new record. ChangeClass comes last
  // because it derives the stats from the level just loaded.
  ChangeClass(classes.count(savedClass) != 0 ? savedClass : StartClass);
}

// ---- hit points and money -------------------------------------------------

uint32_t THeroStatus::AddHp(int32_t amount) {
  hitPoints = AddClamped(hitPoints, amount, maxHitPoints);
  // Adding 0 only trims the pool: with a maximum of 100, 95 hit points and 10 in the pool, the
  // pool falls to 5.
  Heal(0);
  if (amount < 0 && FieldKind != 1 && FieldStopFlag == 0 && damagePopup != nullptr) {
    // Each offset lies between -0.3 and 0.3. The draws are taken from the shared generator only
    // when a popup is shown.
    const float z = UnitDraw() * 0.6f - 0.3f;
    const float x = UnitDraw() * 0.6f - 0.3f;
    damagePopup(-amount, x, 0.0f, z);
  }
  return hitPoints;
}

void THeroStatus::Heal(int32_t amount) {
  if (hitPoints == 0) return;
  // Summed in 64 bits, since two unsigned 32-bit values and a signed one could wrap. A negative
  // amount shrinks the pool, down to 0 at the least.
  const int64_t filled = static_cast<int64_t>(healPool) + hitPoints + amount;
  if (static_cast<int64_t>(maxHitPoints) < filled) {
    healPool = maxHitPoints - hitPoints;
  } else {
    const int64_t pool = static_cast<int64_t>(healPool) + amount;
    healPool = pool < 0 ? 0 : static_cast<uint32_t>(pool);
  }
}

void THeroStatus::AddRecovery(uint32_t amount) {
  // A larger amount would turn negative in the cast and drain the pool.
  Heal(amount > INT32_MAX ? INT32_MAX : static_cast<int32_t>(amount));
}

void THeroStatus::UpdateHealOverTime() {
  if (hitPoints == 0 || healPool == 0) return;
  if (++healTimer < HealInterval) return;
  const uint32_t amount = HealStep(maxHitPoints, healPool);
  // Taken from the pool before AddHp, whose trim would otherwise count the same points twice. With
  // a maximum of 100, 90 hit points, a pool of 10 and a step of 1, this order leaves 91 and 9; the
  // reverse would leave 91 and 8.
  healPool -= amount;
  AddHp(static_cast<int32_t>(amount));
  healTimer = 0;
}

uint32_t THeroStatus::AddMoney(uint32_t amount) {
  const uint64_t sum = static_cast<uint64_t>(money) + amount;
  money = sum > MaxMoney ? MaxMoney : static_cast<uint32_t>(sum);
  return money;
}

bool THeroStatus::PayMoney(uint32_t amount) {
  if (money < amount) return false;
  money -= amount;
  return true;
}

// ---- classes ----------------------------------------------------------------

TClassRecord& THeroStatus::GetClassRecord(uint32_t classBit) const {
  ClassTable& classes = GetClassTable();
  const auto found = classes.find(classBit);
  if (found != classes.end()) return found->second;
  // Filing changes the shared table even through a const status, and adds an entry to the block
  // that Save writes and Load expects.
  TClassRecord& filed = classes[classBit];
  filed.classBit = classBit;
  filed.ResetProgress();
  return filed;
}

void THeroStatus::ChangeClass(uint32_t classBit) {
  // Runs before the pointer moves, so the class being left loses its bonuses. On the constructor's
  // call the pointer still stands at extraClass, its initial value.
  ResetClassCounters();
  currentClassBit = classBit;
  currentClass = &GetClassRecord(classBit);
  className = currentClass->name;
  ApplyClassValues();
  hitPoints = maxHitPoints;
}

void THeroStatus::EnterExtraClass() {
  // Cleared before the copy is made, so neither the real record nor the copy carries bonuses over.
  // currentClassBit stays, which lets GetClassLevel still read the real record.
  ResetClassCounters();
  extraClass = *currentClass;
  currentClass = &extraClass;
  extraClass.ResetProgress();
  className = extraClass.name;
  ApplyClassValues();
  hitPoints = maxHitPoints;
}

void THeroStatus::ApplyClassValues() {
  SetChargeThresholds(currentClass->chargeSpeed);
  for (int k = 0; k < TClassRecord::StatCount; ++k) {
    baseStats[k] = static_cast<int16_t>(LevelCurveValue(currentClass->level, currentClass->statCoefficients[k]));
  }
  maxHitPoints = static_cast<uint32_t>(LevelCurveValue(currentClass->level, currentClass->hpCoefficient));
}

// ---- experience ---------------------------------------------------------------

uint32_t THeroStatus::GetNextExp() const {
  return GetExpToLeave(IsExtraClass() ? GetExtraExpTable() : GetExpTable(), currentClass->level);
}

uint32_t THeroStatus::GainExp(const TCharStatus& enemy) {
  const bool cleared = globalFlagReader != nullptr && globalFlagReader(ClearedChapterFlag) != 0;
  if (currentClass->level >= (cleared ? ClearedLevelCap : LevelCap)) return 0;
  // With the real record at level 5, the copy gains experience until it reaches level 5 itself.
  if (IsExtraClass() && extraClass.level >= GetClassLevel()) return 0;
  const uint32_t gain = DefeatExperience(currentClass->level, enemy.GetLevel());
  // Experience is a running total that a level-up does not reduce, so the tables' figures are
  // compared with the whole sum.
  currentClass->experience += gain;
  if (IsExtraClass()) {
    if (GetExpToLeave(GetExtraExpTable(), extraClass.level) <= extraClass.experience) {
      ++extraClass.level;
      ApplyClassValues();
      levelUpPending = 1;
    }
    return gain;
  }
  if (GetExpToLeave(GetExpTable(), currentClass->level) > currentClass->experience) return gain;
  LevelUp();
  return gain;
}

void THeroStatus::LevelUp() {
  levelUpMessages.clear();
  bool before[LastPassive + 1] = {};
  // Noted before the level rises, so that the second pass can tell newly gained passives from old
  // ones. Only table records get here, and those are what HasPassive reads.
  for (uint32_t id = FirstPassive; id <= LastPassive; ++id) before[id] = HasPassive(id);
  ++currentClass->level;
  std::list<std::string> learned;
  LearnItemsForLevel(learned, currentClassBit, static_cast<uint16_t>(currentClass->level));
  levelUpMessages.assign(learned.begin(), learned.end());
  for (uint32_t id = FirstPassive; id <= LastPassive; ++id) {
    if (!before[id] && HasPassive(id)) levelUpMessages.push_back(GetPassiveRecord(id).name + PassiveLearned);
  }
  ApplyClassValues();
  levelUpPending = 1;
}

// ---- attack element -------------------------------------------------------------

void THeroStatus::ChooseAttackElement() {
  std::vector<uint8_t> best;
  int16_t highest = 0;
  for (uint16_t k = 0; k < ElementCount; ++k) {
    const int16_t value = GetElementAttack(static_cast<uint16_t>(FirstElementIndex + k));
    // The first element is taken whatever its value, so the list is not empty for the modulo below
    // even when every attack is negative. Attacks of 3, 7, 7, 0, 0, 0 leave elements 2 and 3, and
    // an even draw picks 2.
    if (best.empty() || value > highest) {
      highest = value;
      best.clear();
    }
    if (value == highest) best.push_back(static_cast<uint8_t>(k + 1));
  }
  attackElement = best[Common::GetRandom().Next() % best.size()];
}

// ---- passives ---------------------------------------------------------------------

bool THeroStatus::HasPassive(uint32_t id) const {
  const TPassiveRecord& record = GetPassiveRecord(id);
  const ClassTable& classes = GetClassTable();
  for (const auto& [classBit, required] : record.classRequirements) {
    // Uses find rather than GetClassRecord, so that asking about a passive files no class record.
    // One class that meets its level is enough; a passive without requirements is not in force.
    const auto found = classes.find(classBit);
    if (found != classes.end() && found->second.level >= required) return true;
  }
  return false;
}

float THeroStatus::GetPassiveValue(uint32_t id) const { return GetPassiveRecord(id).value; }

const TPassiveRecord& THeroStatus::GetPassiveRecord(uint32_t id) const {
  // An id the table lacks is added empty on first use: never in force, 0.0.
  TPassiveRecord& record = GetPassiveTable()[id];
  record.id = id;
  return record;
}

void THeroStatus::SetPassive(uint32_t id, bool inForce, float value) {
  TPassiveRecord& record = GetPassiveTable()[id];
  record.id = id;
  record.value = value;
  record.classRequirements.clear();
  // HasPassive searches the whole class table, so the grant outlasts a change to another class.
  if (inForce) record.classRequirements[currentClassBit] = 1;
}
