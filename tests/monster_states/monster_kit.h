// A field enemy on the field objects' fixture for its states: a real
// character over a mesh of 26 motions of chosen lengths, its status of kind 7
// registered under its id and the enemy battle method, standing on a flat
// ground at height 0 that the kit's frame step applies (the body pass is not
// run). A trace notes each play of a motion with the state that played it.
#pragma once

#include <string>
#include <vector>

#include "Enemy/TEnemyBattleMethod.h"
#include "formats/enemy_ai_table_writer.h"
#include "Status/TAllyStatus.h"
#include "Status/TEnemyStatus.h"
#include "field_objects_fixture.h"

namespace monster_states_test {

using vornSDK::VTL::smart_ptr;

// The class of the state, as the traces name it.
std::string StateClassName(const TCharState& state);

// One play of a motion: the state class, the motion and how many times in a
// row it was played from its start.
struct TPlay {
  std::string state;
  uint32_t motion;
  uint32_t times;
  bool operator==(const TPlay&) const = default;
};

class MonsterKit : public field_objects_test::FieldObjectTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The enemy, at the height given (in the air above 0), in its neutral state.
  TCharacter* Enemy(float height = 0.0f);
  // The monster on the hero's side instead (the hero its master), with the
  // ally battle method.
  TCharacter* Ally(float height = 0.0f);
  // A field enemy standing at the point that the ally fights: its target.
  TCharacter* Foe(const D3DXVECTOR3& at);
  void Give(TCharState* state);
  // One frame of the enemy: its update, then its displacement applied over
  // the ground. True when the enemy asked to leave the field.
  bool Step();
  // Attack AI ids 11 to 15 (1, 2, 3, first, dash) and an AI table whose
  // every draw is ENEMY_NONTURN; the kit clears both tables at its end.
  void ThinkWithoutActing();
  // Files the attack AI table's rows.
  void Attacks(const std::vector<vorn_tools::EnemyAttackAiTableRow>& rows);
  // Steps until the enemy asks to leave or the frames are spent, noting the
  // plays; answers the frames run.
  int Run(int frames);
  // Runs until the enemy is in a state of the class; answers the frames run.
  template <class State>
  int RunUntil(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (StateAs<State>() != nullptr) return i;
      Run(1);
    }
    return frames;
  }
  template <class State>
  State* StateAs() const {
    return dynamic_cast<State*>(enemy->GetState().get());
  }
  uint32_t Motion() const { return enemy->GetMainMesh()->motion; }
  uint32_t Frame() const { return enemy->GetMainMesh()->frame; }
  std::vector<uint32_t> EffectsPlayed() const;
  // The plays as (motion, times), states left out.
  using Sequence = std::vector<std::pair<uint32_t, uint32_t>>;
  Sequence Seen() const;
  TEnemyBattleMethod& Method() const { return static_cast<TEnemyBattleMethod&>(enemy->GetBattleMethod()); }

  // When set, the monster's body mesh has the ten triangles of a walled room.
  bool withGeometry = false;
  // Motion lengths: 10 frames each, 5 for the flinches and the down loops.
  std::vector<uint16_t> lengths;
  vornSDK::DX8::CMesh8 monsterMesh;
  smart_ptr<TCharacter> enemyHolder;
  // The monster whose states are traced, of either side.
  TCharacter* enemy = nullptr;
  TEnemyStatus* status = nullptr;
  TAllyStatus* ally = nullptr;
  smart_ptr<TCharacter> foeHolder;
  TMonsterData* kind = nullptr;
  std::vector<TPlay> plays;

 private:
  void Note();
  TCharacter* Body(float height);
  const void* lastState = nullptr;
  uint32_t lastMotion = 0xFFFFFFFFu;
  uint32_t lastFrame = 0;
};

}  // namespace monster_states_test
