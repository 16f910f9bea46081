// The battle tables, as data tables of scrambled values (floats as the four
// bytes of a u32 value), each row in the order of its file's layout:
// "HeroWeponHit.tbl" (55 bytes a row), "EffectHit.tbl" (82), "EnemyHit.tbl"
// (80), "TitleTable.tbl", "Exp.tbl" / "ExtraExp.tbl", "PassiveTable.tbl",
// "EnemyStatus.tbl" (78 fields, the ":" lists as texts), "AddEffect.tbl" (41
// bytes and the name) and "MagicEffect.tbl" (40). The Make...Table functions
// give the whole file; the ...Writer and Append...Row functions let tests
// damage a table after some rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "formats/tbl_writer.h"

namespace vorn_tools {

using Vec3 = std::array<float, 3>;

// What a contact does; stored alike by the three hit tables.
struct HitReaction {
  uint16_t rehitInterval = 0;
  uint8_t reactionKind = 0;
  float reactionForce = 0.0f;
  uint8_t ailmentKind = 0;
  float ailmentChance = 0.0f;
  uint16_t heavyReactionCount = 0;
  float heavyReactionForce = 0.0f;
  uint16_t downReactionCount = 0;
  float downReactionForce = 0.0f;
};

struct HeroWeponHitRow {
  uint8_t set = 0;
  uint8_t hit = 0;
  uint8_t attackKind = 0;
  float damageFactor = 1.0f;
  uint8_t element = 0;
  uint16_t contacts = 1;
  uint8_t unlimited = 0;
  HitReaction reaction;
  uint16_t connectCode = 0;
  uint16_t shakeFrames = 0;
  float shakeStrength = 0.0f;
  uint32_t contactEffect = 0;
  uint32_t swingSound = 0;
  uint32_t contactSound = 0;
};

struct EffectHitRow {
  uint32_t key = 0;
  Vec3 pointA{};
  Vec3 pointB{};
  float radius = 0.5f;
  uint8_t attackKind = 1;
  float damageFactor = 1.0f;
  uint8_t element = 0;
  uint8_t spareByte = 0;
  uint16_t contacts = 1;
  uint8_t unlimited = 0;
  HitReaction reaction;
  uint8_t unguardable = 0;
  uint32_t contactEffect = 0;
  uint8_t contactPointMode = 0;
  uint32_t swingSound = 0;
  uint32_t contactSound = 0;
  uint8_t pushMode = 0;
  uint8_t sparesMonsters = 0;
};

struct EnemyHitRow {
  uint16_t monster = 1;
  uint8_t attack = 0;
  uint8_t hit = 0;
  uint8_t frameSelector = 1;
  uint8_t frameOverride = 0;
  Vec3 pointA{};
  Vec3 pointB{};
  float radius = 0.5f;
  uint8_t attackKind = 0;
  float damageFactor = 1.0f;
  uint8_t element = 0;
  uint16_t contacts = 1;
  uint8_t unlimited = 0;
  HitReaction reaction;
  uint8_t unguardable = 0;
  uint32_t contactEffect = 0;
  uint32_t swingSound = 0;
  uint32_t contactSound = 0;
};

struct ClassTableRow {
  std::string name;
  std::string secondName;
  uint32_t classBit = 0x1;
  uint16_t weaponCost = 0;
  uint16_t ringCost = 0;
  float costGrowth = 0.0f;
  uint16_t skillDuration = 0;
  float skillFactor = 0.0f;
  float skillGrowth = 0.0f;
  uint16_t hpCoefficient = 100;
  std::array<uint16_t, 6> statCoefficients{};  // STR DEX INT CON VIT MEN
  uint8_t spareByte = 0;
  uint8_t chargeSpeed = 0;
  std::array<uint8_t, 9> weaponLevels{};
  uint8_t magicLevel = 0;
  std::array<std::string, 4> description;
};

struct ExpTableRow {
  uint32_t level = 0;
  uint32_t experienceStep = 0;
};

struct PassiveTableRow {
  uint32_t id = 0;
  std::string name;
  float value = 0.0f;
  std::array<uint16_t, 20> requiredLevels{};  // class bit 1 << i
};

// One row of "EnemyStatus.tbl" in file order; the fighting values are stored
// physical attack, dex, physical defence, magic attack, con, magic defence.
struct MonsterTableRow {
  uint32_t monsterId = 0;
  uint32_t bookNumber = 0;
  uint32_t requiredFlag = 0;
  std::string name;
  uint8_t reactionOpen34 = 1;
  uint8_t reactionOpen56 = 1;
  std::array<uint8_t, 9> addedEffectOpen{};
  float controlChance = 0.0f;
  uint8_t longRecoveryGuard = 0;
  uint8_t family = 0;
  uint8_t noFlinch = 0;
  uint8_t noAllyEffect = 0;
  std::array<float, 6> elementDefense{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t physicalAttack = 0;
  uint32_t dex = 0;
  uint32_t physicalDefense = 0;
  uint32_t magicAttack = 0;
  uint32_t con = 0;
  uint32_t magicDefense = 0;
  uint32_t maxHp = 0;
  uint32_t value100 = 100;
  std::array<uint32_t, 3> dropItem{};
  std::array<float, 3> dropChance{};
  uint8_t specialDrop = 0;
  uint8_t detectionType = 0;
  float sightRange = 0.0f;
  float hearingRange = 0.0f;
  uint8_t findKind = 0;
  uint8_t respawnRule = 0;
  // AiDefault, AiTargetAttacking, AiFirstChaserPartnerDown,
  // AiFirstChaserPartnerHurt, AiOtherChaserPartnerDown,
  // AiOtherChaserPartnerHurt, AiPartnerAttacking, AiPartnerIdle,
  // AiViewBlocked, AiAfterDamage.
  std::array<uint32_t, 10> ai{};
  // AttackAi1, AttackAi2, AttackAi3, AttackAiFirst, AttackAiDash.
  std::array<uint32_t, 5> attackAi{};
  std::string battleMusic;
  std::string voiceBank;
  std::string meshFile;
  std::string textureName;
  std::string stoneTexture;
  std::string animationFile;
  std::string extensionFrameFile;
  uint16_t markerPart = 0;
  float bodyRadius = 0.5f;
  float scale = 1.0f;
  std::string collisionSpheres;  // "part:radius:..." ("*" the character itself)
  uint8_t shownOnMap = 0;
  std::string list324;
  std::string list336;
  std::string list348;
  std::string list360;
  uint8_t monsterClass = 0;
};

struct AddEffectTableRow {
  std::string name;
  uint8_t motion = 0;
  uint8_t keyNumber = 0;
  uint32_t effectId = 0;
  uint8_t parentPart = 0;
  uint8_t positionPart = 0;
  uint8_t thirdPart = 0;
  Vec3 offset{};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  float speedFactor = 1.0f;
};

struct MagicEffectTableRow {
  uint32_t magicKey = 0;
  uint8_t keyNumber = 0;
  uint32_t effectId = 0;
  uint8_t parentPart = 0;
  uint8_t positionPart = 0;
  uint8_t thirdPart = 0;
  Vec3 offset{};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  float speedFactor = 1.0f;
};

TblWriter MakeHeroWeponHitWriter();
void AppendHeroWeponHitRow(TblWriter& table, const HeroWeponHitRow& row);
Bytes MakeHeroWeponHitTable(const std::vector<HeroWeponHitRow>& rows);

TblWriter MakeEffectHitWriter();
void AppendEffectHitRow(TblWriter& table, const EffectHitRow& row);
Bytes MakeEffectHitTable(const std::vector<EffectHitRow>& rows);

TblWriter MakeEnemyHitWriter();
void AppendEnemyHitRow(TblWriter& table, const EnemyHitRow& row);
Bytes MakeEnemyHitTable(const std::vector<EnemyHitRow>& rows);

TblWriter MakeClassTableWriter();
void AppendClassRow(TblWriter& table, const ClassTableRow& row);
Bytes MakeClassTable(const std::vector<ClassTableRow>& rows);

Bytes MakeExpTable(const std::vector<ExpTableRow>& rows);

TblWriter MakePassiveTableWriter();
void AppendPassiveRow(TblWriter& table, const PassiveTableRow& row);
Bytes MakePassiveTable(const std::vector<PassiveTableRow>& rows);

TblWriter MakeMonsterTableWriter();
void AppendMonsterRow(TblWriter& table, const MonsterTableRow& row);
Bytes MakeMonsterTable(const std::vector<MonsterTableRow>& rows);

TblWriter MakeAddEffectTableWriter();
void AppendAddEffectRow(TblWriter& table, const AddEffectTableRow& row);
Bytes MakeAddEffectTable(const std::vector<AddEffectTableRow>& rows);

TblWriter MakeMagicEffectTableWriter();
void AppendMagicEffectRow(TblWriter& table, const MagicEffectTableRow& row);
Bytes MakeMagicEffectTable(const std::vector<MagicEffectTableRow>& rows);

}  // namespace vorn_tools
