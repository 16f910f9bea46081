/*
 * Turns rows of battle data into finished table images. Apart from the experience table, which
 * does it all in place, a table pairs a column list of names and types with an append function
 * that puts one row's values and closes it with EndRow; a third function runs the rows through
 * both. Values are put without a column name, so the two sides agree by position alone: a field
 * added, moved or retyped in one has to change at the same place in the other. Reaction, vector
 * and placement columns are shared, so an edit there reaches several tables.
 */
#include "formats/battle_table_writer.h"

namespace vorn_tools {
namespace {

// Takes the writer by value, so each call fills its own table, and keeps the rows in the order
// given. With no rows the loop does nothing and Build runs on the columns alone. The append
// callable has to end its own row, as nothing here does.
template <class Row, class Append>
Bytes MakeTable(TblWriter table, const std::vector<Row>& rows, Append append) {
  for (const Row& row : rows) append(table, row);
  return table.Build();
}

// Puts x, y, z in that order, to match the three columns AddVecColumns makes.
void PutVec(TblWriter& t, const Vec3& v) { t.F32(v[0]).F32(v[1]).F32(v[2]); }

// Value side of AddReactionColumns: nine fields whose types add up to 2+1+4+1+4+2+4+2+4 = 24
// bytes, put in the middle of the row in all three hit tables.
void PutReaction(TblWriter& t, const HitReaction& r) {
  t.U16(r.rehitInterval).U8(r.reactionKind).F32(r.reactionForce).U8(r.ailmentKind).F32(r.ailmentChance);
  t.U16(r.heavyReactionCount).F32(r.heavyReactionForce).U16(r.downReactionCount).F32(r.downReactionForce);
}

// Appends three float columns named by adding the axis, so "Offset" gives OffsetX, OffsetY and
// OffsetZ.
void AddVecColumns(std::vector<TblColumn>& columns, const std::string& name) {
  for (const char* axis : {"X", "Y", "Z"}) columns.push_back({name + axis, kTblF32});
}

// Column side of PutReaction. The hit tables call it between their own columns, so an edit here
// shifts whatever follows in all three and has to be matched in PutReaction.
void AddReactionColumns(std::vector<TblColumn>& c) {
  for (TblColumn column : std::vector<TblColumn>{{"RehitInterval", kTblU16},  {"ReactionKind", kTblU8},
                                                 {"ReactionForce", kTblF32},  {"AilmentKind", kTblU8},
                                                 {"AilmentChance", kTblF32},  {"HeavyCount", kTblU16},
                                                 {"HeavyForce", kTblF32},     {"DownCount", kTblU16},
                                                 {"DownForce", kTblF32}}) {
    c.push_back(column);
  }
}

}  // namespace

// Seven columns, the shared reaction, then six more. By type that is 11 + 24 + 20 = 55 bytes a
// row, a quick check after an edit.
TblWriter MakeHeroWeponHitWriter() {
  std::vector<TblColumn> c = {{"Set", kTblU8},     {"Hit", kTblU8},       {"AttackKind", kTblU8},
                              {"Factor", kTblF32}, {"Element", kTblU8},   {"Contacts", kTblU16},
                              {"Unlimited", kTblU8}};
  AddReactionColumns(c);
  for (TblColumn column : std::vector<TblColumn>{{"ConnectCode", kTblU16}, {"ShakeFrames", kTblU16},
                                                 {"ShakeStrength", kTblF32}, {"ContactEffect", kTblU32},
                                                 {"SwingSound", kTblU32}, {"ContactSound", kTblU32}}) {
    c.push_back(column);
  }
  return TblWriter(c);
}

// The reaction has to go between unlimited and connectCode, where the column list has it.
void AppendHeroWeponHitRow(TblWriter& t, const HeroWeponHitRow& r) {
  t.U8(r.set).U8(r.hit).U8(r.attackKind).F32(r.damageFactor).U8(r.element).U16(r.contacts).U8(r.unlimited);
  PutReaction(t, r.reaction);
  t.U16(r.connectCode).U16(r.shakeFrames).F32(r.shakeStrength).U32(r.contactEffect).U32(r.swingSound);
  t.U32(r.contactSound).EndRow();
}

Bytes MakeHeroWeponHitTable(const std::vector<HeroWeponHitRow>& rows) {
  return MakeTable(MakeHeroWeponHitWriter(), rows, AppendHeroWeponHitRow);
}

// By type a row is 42 bytes up to Unlimited, 24 of reaction and 16 after it, 82 in all. Spare
// counts among the 42 and has to stay, or each later field moves up by one byte.
TblWriter MakeEffectHitWriter() {
  std::vector<TblColumn> c = {{"Key", kTblU32}};
  AddVecColumns(c, "A");
  AddVecColumns(c, "B");
  for (TblColumn column : std::vector<TblColumn>{{"Radius", kTblF32}, {"AttackKind", kTblU8}, {"Factor", kTblF32},
                                                 {"Element", kTblU8}, {"Spare", kTblU8}, {"Contacts", kTblU16},
                                                 {"Unlimited", kTblU8}}) {
    c.push_back(column);
  }
  AddReactionColumns(c);
  for (TblColumn column : std::vector<TblColumn>{{"Unguardable", kTblU8},  {"ContactEffect", kTblU32},
                                                 {"ContactPoint", kTblU8}, {"SwingSound", kTblU32},
                                                 {"ContactSound", kTblU32}, {"PushMode", kTblU8},
                                                 {"SparesMonsters", kTblU8}}) {
    c.push_back(column);
  }
  return TblWriter(c);
}

// Here spareByte sits between element and contacts, a place the enemy hit row lacks, so this
// stretch can't be shared between the two append functions.
void AppendEffectHitRow(TblWriter& t, const EffectHitRow& r) {
  t.U32(r.key);
  PutVec(t, r.pointA);
  PutVec(t, r.pointB);
  t.F32(r.radius).U8(r.attackKind).F32(r.damageFactor).U8(r.element).U8(r.spareByte).U16(r.contacts);
  t.U8(r.unlimited);
  PutReaction(t, r.reaction);
  t.U8(r.unguardable).U32(r.contactEffect).U8(r.contactPointMode).U32(r.swingSound).U32(r.contactSound);
  t.U8(r.pushMode).U8(r.sparesMonsters).EndRow();
}

Bytes MakeEffectHitTable(const std::vector<EffectHitRow>& rows) {
  return MakeTable(MakeEffectHitWriter(), rows, AppendEffectHitRow);
}

// By type: 6 bytes that identify the hit and its frame settings, 24 for the two points, 13 up to
// Unlimited, 24 of reaction and 13 at the end, 80 in all.
TblWriter MakeEnemyHitWriter() {
  std::vector<TblColumn> c = {{"Monster", kTblU16}, {"Attack", kTblU8}, {"Hit", kTblU8}, {"Selector", kTblU8},
                              {"Override", kTblU8}};
  AddVecColumns(c, "A");
  AddVecColumns(c, "B");
  for (TblColumn column : std::vector<TblColumn>{{"Radius", kTblF32}, {"AttackKind", kTblU8}, {"Factor", kTblF32},
                                                 {"Element", kTblU8}, {"Contacts", kTblU16}, {"Unlimited", kTblU8}}) {
    c.push_back(column);
  }
  AddReactionColumns(c);
  for (TblColumn column : std::vector<TblColumn>{{"Unguardable", kTblU8}, {"ContactEffect", kTblU32},
                                                 {"SwingSound", kTblU32}, {"ContactSound", kTblU32}}) {
    c.push_back(column);
  }
  return TblWriter(c);
}

// The fields frameSelector and frameOverride fill the columns Selector and Override; both are
// single bytes, so swapping them would not change the row's size.
void AppendEnemyHitRow(TblWriter& t, const EnemyHitRow& r) {
  t.U16(r.monster).U8(r.attack).U8(r.hit).U8(r.frameSelector).U8(r.frameOverride);
  PutVec(t, r.pointA);
  PutVec(t, r.pointB);
  t.F32(r.radius).U8(r.attackKind).F32(r.damageFactor).U8(r.element).U16(r.contacts).U8(r.unlimited);
  PutReaction(t, r.reaction);
  t.U8(r.unguardable).U32(r.contactEffect).U32(r.swingSound).U32(r.contactSound).EndRow();
}

Bytes MakeEnemyHitTable(const std::vector<EnemyHitRow>& rows) {
  return MakeTable(MakeEnemyHitWriter(), rows, AppendEnemyHitRow);
}

// Makes 32 columns: ten listed, six stats, two single bytes, nine weapon levels, the magic level
// and four description lines. The loop bounds have to equal the array sizes in ClassTableRow,
// because AppendClassRow walks those arrays to their end.
TblWriter MakeClassTableWriter() {
  std::vector<TblColumn> c = {{"Name", kTblText},        {"SecondName", kTblText},  {"ClassBit", kTblU32},
                              {"WeaponCost", kTblU16},   {"RingCost", kTblU16},     {"CostGrowth", kTblF32},
                              {"SkillDuration", kTblU16}, {"SkillFactor", kTblF32}, {"SkillGrowth", kTblF32},
                              {"HpCoefficient", kTblU16}};
  for (const char* stat : {"STR", "DEX", "INT", "CON", "VIT", "MEN"}) c.push_back({stat, kTblU16});
  c.push_back({"Spare", kTblU8});
  c.push_back({"ChargeSpeed", kTblU8});
  // Weapon levels are numbered from 0, as WeaponLevel0 to WeaponLevel8, while the description
  // lines below start at 1.
  for (int k = 0; k < 9; ++k) c.push_back({"WeaponLevel" + std::to_string(k), kTblU8});
  c.push_back({"MagicLevel", kTblU8});
  for (int k = 1; k <= 4; ++k) c.push_back({"Description" + std::to_string(k), kTblText});
  return TblWriter(c);
}

// Arrays are put whole, so entries the caller left unset still fill their columns, with 0 or an
// empty text, and the row keeps its 32 values.
void AppendClassRow(TblWriter& t, const ClassTableRow& r) {
  t.Text(r.name).Text(r.secondName).U32(r.classBit).U16(r.weaponCost).U16(r.ringCost).F32(r.costGrowth);
  t.U16(r.skillDuration).F32(r.skillFactor).F32(r.skillGrowth).U16(r.hpCoefficient);
  for (uint16_t coefficient : r.statCoefficients) t.U16(coefficient);
  t.U8(r.spareByte).U8(r.chargeSpeed);
  for (uint8_t level : r.weaponLevels) t.U8(level);
  t.U8(r.magicLevel);
  for (const std::string& line : r.description) t.Text(line);
  t.EndRow();
}

Bytes MakeClassTable(const std::vector<ClassTableRow>& rows) {
  return MakeTable(MakeClassTableWriter(), rows, AppendClassRow);
}

// Columns and values stand side by side here, as there are just two. Rows are neither sorted nor
// checked for gaps, and experienceStep is stored as given, not summed over the levels.
Bytes MakeExpTable(const std::vector<ExpTableRow>& rows) {
  return MakeTable(TblWriter({{"Level", kTblU32}, {"Experience", kTblU32}}), rows,
                   [](TblWriter& t, const ExpTableRow& r) { t.U32(r.level).U32(r.experienceStep).EndRow(); });
}

// The columns Class0 to Class19 take the entries of requiredLevels. Entry i belongs to class bit 1
// << i, so Class3 holds the level for bit 8.
TblWriter MakePassiveTableWriter() {
  std::vector<TblColumn> c = {{"Id", kTblU32}, {"Name", kTblText}, {"Value", kTblF32}};
  for (int i = 0; i < 20; ++i) c.push_back({"Class" + std::to_string(i), kTblU16});
  return TblWriter(c);
}

// Three single values and 20 levels fill the 23 columns; a level of 0 is written like any other.
void AppendPassiveRow(TblWriter& t, const PassiveTableRow& r) {
  t.U32(r.id).Text(r.name).F32(r.value);
  for (uint16_t level : r.requiredLevels) t.U16(level);
  t.EndRow();
}

Bytes MakePassiveTable(const std::vector<PassiveTableRow>& rows) {
  return MakeTable(MakePassiveTableWriter(), rows, AppendPassiveRow);
}

// Builds the 78 columns in runs of 6, 9, 5, 6, 8, 6, 6, 15, 7 and 10. AppendMonsterRow follows the
// same runs, which helps when looking for the place of a field.
TblWriter MakeMonsterTableWriter() {
  std::vector<TblColumn> c = {{"MonsterId", kTblU32}, {"BookNumber", kTblU32}, {"RequiredFlag", kTblU32},
                              {"Name", kTblText},     {"ReactionOpen34", kTblU8}, {"ReactionOpen56", kTblU8}};
  for (int k = 1; k <= 9; ++k) c.push_back({"AddedEffectOpen" + std::to_string(k), kTblU8});
  for (TblColumn column : std::vector<TblColumn>{{"ControlChance", kTblF32}, {"LongRecoveryGuard", kTblU8},
                                                 {"Family", kTblU8}, {"NoFlinch", kTblU8}, {"NoAllyEffect", kTblU8}}) {
    c.push_back(column);
  }
  for (int k = 1; k <= 6; ++k) c.push_back({"ElementDefense" + std::to_string(k), kTblF32});
  // Eight neighbours of one type: a swap on either side leaves the row's size unchanged and would
  // show only as wrong values.
  for (const char* name : {"PhysicalAttack", "Dex", "PhysicalDefense", "MagicAttack", "Con", "MagicDefense", "MaxHp",
                           "Value100"}) {
    c.push_back({name, kTblU32});
  }
  // The three items come before the three chances, so an item and its chance stand three columns
  // apart, not next to each other.
  for (int k = 1; k <= 3; ++k) c.push_back({"DropItem" + std::to_string(k), kTblU32});
  for (int k = 1; k <= 3; ++k) c.push_back({"DropChance" + std::to_string(k), kTblF32});
  for (TblColumn column : std::vector<TblColumn>{{"SpecialDrop", kTblU8}, {"DetectionType", kTblU8},
                                                 {"SightRange", kTblF32}, {"HearingRange", kTblF32},
                                                 {"FindKind", kTblU8}, {"RespawnRule", kTblU8}}) {
    c.push_back(column);
  }
  // The first ten names take the ai array and the last five attackAi, so the order here fixes what
  // each array index means.
  for (const char* name : {"AiDefault", "AiTargetAttacking", "AiFirstChaserPartnerDown", "AiFirstChaserPartnerHurt",
                           "AiOtherChaserPartnerDown", "AiOtherChaserPartnerHurt", "AiPartnerAttacking",
                           "AiPartnerIdle", "AiViewBlocked", "AiAfterDamage", "AttackAi1", "AttackAi2", "AttackAi3",
                           "AttackAiFirst", "AttackAiDash"}) {
    c.push_back({name, kTblU32});
  }
  for (const char* name : {"BattleMusic", "VoiceBank", "MeshFile", "TextureName", "StoneTexture", "AnimationFile",
                           "ExtensionFrameFile"}) {
    c.push_back({name, kTblText});
  }
  for (TblColumn column : std::vector<TblColumn>{{"MarkerPart", kTblU16}, {"BodyRadius", kTblF32},
                                                 {"Scale", kTblF32}, {"CollisionSpheres", kTblText},
                                                 {"ShownOnMap", kTblU8}, {"List324", kTblText},
                                                 {"List336", kTblText}, {"List348", kTblText},
                                                 {"List360", kTblText}, {"MonsterClass", kTblU8}}) {
    c.push_back(column);
  }
  return TblWriter(c);
}

// Arrays and single fields alternate as in the column list. The array loops rely on the fixed
// sizes in MonsterTableRow: a resized array needs its column loop changed too.
void AppendMonsterRow(TblWriter& t, const MonsterTableRow& r) {
  t.U32(r.monsterId).U32(r.bookNumber).U32(r.requiredFlag).Text(r.name).U8(r.reactionOpen34).U8(r.reactionOpen56);
  for (uint8_t open : r.addedEffectOpen) t.U8(open);
  t.F32(r.controlChance).U8(r.longRecoveryGuard).U8(r.family).U8(r.noFlinch).U8(r.noAllyEffect);
  for (float defence : r.elementDefense) t.F32(defence);
  t.U32(r.physicalAttack).U32(r.dex).U32(r.physicalDefense).U32(r.magicAttack).U32(r.con).U32(r.magicDefense);
  t.U32(r.maxHp).U32(r.value100);
  for (uint32_t item : r.dropItem) t.U32(item);
  for (float chance : r.dropChance) t.F32(chance);
  t.U8(r.specialDrop).U8(r.detectionType).F32(r.sightRange).F32(r.hearingRange).U8(r.findKind).U8(r.respawnRule);
  for (uint32_t id : r.ai) t.U32(id);
  for (uint32_t id : r.attackAi) t.U32(id);
  t.Text(r.battleMusic).Text(r.voiceBank).Text(r.meshFile).Text(r.textureName).Text(r.stoneTexture);
  t.Text(r.animationFile).Text(r.extensionFrameFile).U16(r.markerPart).F32(r.bodyRadius).F32(r.scale);
  // The lists go in as plain texts; their ":" parts are not split or checked here.
  t.Text(r.collisionSpheres).U8(r.shownOnMap).Text(r.list324).Text(r.list336).Text(r.list348).Text(r.list360);
  t.U8(r.monsterClass).EndRow();
}

Bytes MakeMonsterTable(const std::vector<MonsterTableRow>& rows) {
  return MakeTable(MakeMonsterTableWriter(), rows, AppendMonsterRow);
}

namespace {
// Eleven columns shared by the two effect tables: an id, three part bytes, two vectors and the
// speed factor. The value side is written out in both append functions, so a change here needs
// both of them changed.
std::vector<TblColumn> PlacementColumns() {
  std::vector<TblColumn> c = {{"EffectId", kTblU32}, {"ParentPart", kTblU8}, {"PositionPart", kTblU8},
                              {"ThirdPart", kTblU8}};
  AddVecColumns(c, "Offset");
  AddVecColumns(c, "Direction");
  c.push_back({"SpeedFactor", kTblF32});
  return c;
}
}  // namespace

// Three columns of its own before the shared eleven, 14 in all.
TblWriter MakeAddEffectTableWriter() {
  std::vector<TblColumn> c = {{"Name", kTblText}, {"Motion", kTblU8}, {"KeyNumber", kTblU8}};
  for (const TblColumn& column : PlacementColumns()) c.push_back(column);
  return TblWriter(c);
}

// From effectId on, the values follow PlacementColumns.
void AppendAddEffectRow(TblWriter& t, const AddEffectTableRow& r) {
  t.Text(r.name).U8(r.motion).U8(r.keyNumber).U32(r.effectId).U8(r.parentPart).U8(r.positionPart).U8(r.thirdPart);
  PutVec(t, r.offset);
  PutVec(t, r.direction);
  t.F32(r.speedFactor).EndRow();
}

Bytes MakeAddEffectTable(const std::vector<AddEffectTableRow>& rows) {
  return MakeTable(MakeAddEffectTableWriter(), rows, AppendAddEffectRow);
}

// The key is a number instead of a name and there is no motion column, which leaves 13 columns: 4
// + 1 bytes, then 35 of placement, 40 a row.
TblWriter MakeMagicEffectTableWriter() {
  std::vector<TblColumn> c = {{"MagicKey", kTblU32}, {"KeyNumber", kTblU8}};
  for (const TblColumn& column : PlacementColumns()) c.push_back(column);
  return TblWriter(c);
}

// Same tail as AppendAddEffectRow from effectId on; keep the two in step.
void AppendMagicEffectRow(TblWriter& t, const MagicEffectTableRow& r) {
  t.U32(r.magicKey).U8(r.keyNumber).U32(r.effectId).U8(r.parentPart).U8(r.positionPart).U8(r.thirdPart);
  PutVec(t, r.offset);
  PutVec(t, r.direction);
  t.F32(r.speedFactor).EndRow();
}

Bytes MakeMagicEffectTable(const std::vector<MagicEffectTableRow>& rows) {
  return MakeTable(MakeMagicEffectTableWriter(), rows, AppendMagicEffectRow);
}

}  // namespace vorn_tools
