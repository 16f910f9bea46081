/*
 * Puts one monster on a field and runs it frame by frame while keeping a trace of the motions its
 * states play. A test adjusts kind and lengths first, because Body builds the mesh from lengths
 * when Enemy or Ally is called; Give then starts a state, and Step or Run moves time on. Note runs
 * after Give and after each frame of Run, comparing state, motion and frame with the last ones
 * seen to fill plays. Calling Step alone leaves no trace.
 */
#include "monster_kit.h"

#include <typeinfo>

#include "Enemy/TAllyBattleMethod.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Status/TStatusManager.h"
#include "character_fixture.h"
#include "formats/msh_writer.h"
#include "support/memory_stream.h"

namespace monster_states_test {

// A class at global scope has a name such as 15TEnemyDownState, so dropping the leading digits
// leaves TEnemyDownState. A class inside a namespace starts with a letter instead and comes back
// unchanged.
std::string StateClassName(const TCharState& state) {
  std::string name = typeid(state).name();
  // Itanium names are the length and then the name.
  size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return name.substr(digits);
}

void MonsterKit::SetUp() {
  FieldObjectTest::SetUp();
  // A fatal assertion in the base SetUp only returns from that function, so it has to be asked
  // about here before the field is used.
  if (HasFatalFailure()) return;
  Tables({field_objects_test::DungeonRow("states.bmap", 1)});
  objects = &Enter("states.bmap", {});
  GetFieldManager()->AddCharacter(hero.get());
  kind = GetStatusManager()->GetMonsterData(7);
  lengths.assign(26, 10);
  for (uint32_t m : {7u, 8u, 9u, 10u, 11u, 12u, 14u, 20u}) lengths[m] = 5;
}

void MonsterKit::TearDown() {
  ClearEnemyAiTable();
  ClearEnemyAttackAiTable();
  // The monster may be on either side, so its id is erased from both maps; erasing an absent id
  // does nothing. This comes before the holders are reset because enemy is a plain pointer to what
  // enemyHolder holds.
  if (enemy != nullptr) GetFieldManager()->GetEnemies()->erase(enemy->GetId());
  if (enemy != nullptr) GetFieldManager()->GetAllies()->erase(enemy->GetId());
  if (foeHolder) GetFieldManager()->GetEnemies()->erase(foeHolder->GetId());
  foeHolder.reset();
  enemyHolder.reset();
  FieldObjectTest::TearDown();
}

void MonsterKit::ThinkWithoutActing() {
  kind->AttackAi1 = 11;
  kind->AttackAi2 = 12;
  kind->AttackAi3 = 13;
  kind->AttackAiFirst = 14;
  kind->AttackAiDash = 15;
  kind->AiDefault = 0;
  std::vector<vorn_tools::EnemyAiTableRow> rows;
  for (uint32_t band = 0; band < 4; ++band) rows.push_back({0, band, 1, "ENEMY_NONTURN", 1, 1});
  auto ai = vorn_test::MemoryStreamOf(vorn_tools::MakeEnemyAiTable(rows));
  // A failed assertion ends only this helper, not the test that called it.
  ASSERT_TRUE(ReadEnemyAiTable(ai));
}

void MonsterKit::Attacks(const std::vector<vorn_tools::EnemyAttackAiTableRow>& rows) {
  auto stream = vorn_test::MemoryStreamOf(vorn_tools::MakeEnemyAttackAiTable(rows));
  ASSERT_TRUE(ReadEnemyAttackAiTable(stream));
}

TCharacter* MonsterKit::Body(float height) {
  monsterMesh = character_test::MotionMesh(lengths);
  if (withGeometry) {
    vornSDK::Common::CMemoryStream file =
        vorn_test::MemoryStreamOf(vorn_tools::WriteMsh(vorn_tools::MakeRoomMsh("body", "OPAQUE", "", -0.5f, -0.5f, 0.5f,
                                                                               0.5f, 0.0f, 1.0f)));
    vornSDK::DX8::CMesh8 shaped(file, "", false);
    // The room brings the triangles and the plain mesh its animation, so the motion lengths are
    // the same with and without geometry.
    shaped.GetMeshData().animation = monsterMesh.GetMeshData().animation;
    monsterMesh = shaped;
  }
  enemyHolder = character_test::MakeCharacter(scene, {0, height, 0}, 0.5f, TCharacter::RankCharacter, &monsterMesh,
                                              character_test::PartCloth());
  enemy = enemyHolder.get();
  enemy->GetCollisionQuery()->hitFloor = height <= 0.0f ? 1 : 0;
  return enemy;
}

// Sets ally and leaves status alone, yet the character is still reached through enemy, so Give,
// Step and Run serve both sides.
TCharacter* MonsterKit::Ally(float height) {
  Body(height);
  smart_ptr<TAllyStatus> made(new TAllyStatus(hero->GetId(), 7, 1, 0));
  made->MaxHp = made->Hp = 100;
  GetStatusManager()->AddAllyStatus(enemy->GetId(), made);
  (*GetFieldManager()->GetAllies())[enemy->GetId()] = enemyHolder;
  ally = made.get();
  enemy->SetBattleMethod(smart_ptr<TBattleMethod>(new TAllyBattleMethod(enemy)));
  return enemy;
}

TCharacter* MonsterKit::Foe(const D3DXVECTOR3& at) {
  // One foe at a time: the former one leaves the enemy map while its id can still be read from the
  // holder.
  if (foeHolder) GetFieldManager()->GetEnemies()->erase(foeHolder->GetId());
  foeHolder = character_test::MakeCharacter(scene, at, 0.5f, TCharacter::RankCharacter, nullptr,
                                            character_test::PartCloth());
  (*GetFieldManager()->GetEnemies())[foeHolder->GetId()] = foeHolder;
  return foeHolder.get();
}

// Each call makes a new character, status and battle method, so what a test set on the former ones
// is gone, while changes to kind carry over.
TCharacter* MonsterKit::Enemy(float height) {
  Body(height);
  smart_ptr<TEnemyStatus> made(new TEnemyStatus);
  made->MonsterId = 7;
  made->MonsterData = kind;
  made->Level = 1;
  made->MaxHp = made->Hp = 100;
  GetStatusManager()->AddEnemyStatus(enemy->GetId(), made);
  (*GetFieldManager()->GetEnemies())[enemy->GetId()] = enemyHolder;
  status = made.get();
  enemy->SetBattleMethod(smart_ptr<TBattleMethod>(new TEnemyBattleMethod(enemy)));
  return enemy;
}

// Takes ownership of a state made with new. The note records the motion the state starts on entry,
// before any frame has run.
void MonsterKit::Give(TCharState* state) {
  enemy->ChangeState(smart_ptr<TCharState>(state));
  Note();
}

bool MonsterKit::Step() {
  const bool leave = enemy->Update();
  D3DXVECTOR3 position = enemy->GetPosition() + *enemy->GetDisplacement();
  TCollisionQuery& body = *enemy->GetCollisionQuery();
  // The floor flag is taken before the height is clamped: a drop to -0.05 sets it and leaves the
  // monster at 0.
  body.hitFloor = position.y <= 0.0f ? 1 : 0;
  if (position.y < 0.0f) position.y = 0.0f;
  enemy->SetPosition(position);
  *enemy->GetDisplacement() = D3DXVECTOR3(0, 0, 0);
  return leave;
}

int MonsterKit::Run(int frames) {
  for (int i = 0; i < frames; ++i) {
    const bool leave = Step();
    Note();
    // Leaving on the very last frame gives the same answer as not leaving, so a test that must
    // tell them apart allows more frames than needed.
    if (leave) return i + 1;
  }
  return frames;
}

void MonsterKit::Note() {
  const TCharState* state = enemy->GetState().get();
  const uint32_t motion = Motion();
  const uint32_t frame = Frame();
  const std::string name = StateClassName(*state);
  // A new state object or motion counts as a start whatever the frame. If class and motion match
  // the last entry, the start is added to it.
  if (state != lastState || motion != lastMotion) {
    if (!plays.empty() && plays.back().state == name && plays.back().motion == motion) {
      ++plays.back().times;
    } else {
      plays.push_back({name, motion, 1});
    }
  } else if (frame < lastFrame) {
    // The same state and motion at a lower frame means a wrap or a rewind: frames 3, 4, 0 turn one
    // play into two.
    ++plays.back().times;
  }
  lastState = state;
  lastMotion = motion;
  lastFrame = frame;
}

MonsterKit::Sequence MonsterKit::Seen() const {
  Sequence seen;
  // Entries are not merged, so one motion played by two state classes in a row gives two pairs.
  for (const TPlay& play : plays) seen.push_back({play.motion, play.times});
  return seen;
}

std::vector<uint32_t> MonsterKit::EffectsPlayed() const {
  std::vector<uint32_t> numbers;
  for (const auto& played : GetEventManager()->GetPlayedEffects()) numbers.push_back(played.effectNo);
  return numbers;
}

}  // namespace monster_states_test
