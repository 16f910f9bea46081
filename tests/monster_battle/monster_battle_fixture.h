// A field enemy of a monster kind filed by hand (id 7, 1000 hit points,
// every ailment open, model parts 0 to 7, one hit sphere) with its battle
// method, in a state that reports the hit reaction, guard and action kind a
// test gives; hero-side hits of a row aimed at it.
#pragma once

#include "Enemy/TEnemyBattleMethod.h"
#include "Status/TEnemyStatus.h"
#include "battle_fixture.h"

namespace monster_battle_test {

using hero_test::smart_ptr;
using vornSDK::DX8::CMesh8;

class TPoseState : public TCharState {
 public:
  TPoseState(TCharacter* owner, uint8_t reaction, uint8_t guard, uint8_t action, bool disengaged)
      : TCharState(owner), reaction(reaction), guard(guard), action(action), disengaged(disengaged) {}
  void Enter() override {}
  bool UpdateLogic() override { return false; }
  bool UpdateMovement() override { return false; }
  bool UpdateMotion() override { return false; }
  void Leave() override {}
  uint8_t GetHitReaction() const override { return reaction; }
  uint8_t GetGuardKind() const override { return guard; }
  uint8_t GetActionKind() const override { return action; }
  bool IsDisengaged() const override { return disengaged; }
  bool GetHitFlag() const override { return hitFlag; }

  uint8_t reaction;
  uint8_t guard;
  uint8_t action;
  bool disengaged;
  bool hitFlag = false;
};

class MonsterBattleTest : public hero_test::BattleTest {
 protected:
  static constexpr uint32_t MonsterId = 7;

  void SetUp() override;
  void TearDown() override;

  // The enemy, 2 in front of the hero, in a pose state.
  TCharacter* Monster(uint8_t reaction = 0, uint8_t guard = 0, uint8_t action = 0, bool disengaged = false,
                      const CMesh8* mainMesh = nullptr);
  TEnemyBattleMethod& MethodOf(TCharacter* monster);
  TEnemyStatus& StatusOf(TCharacter* monster);
  // A hero-side hit of the row owned by the hero (level 10, base power 30).
  smart_ptr<THit> HeroHit(const THitRecord& row, uint32_t level = 10);
  // The hit strikes the monster with the damage-rate draws queued first.
  void Strike(TCharacter* monster, THit& hit, uint32_t rateDraw = hero_test::Fails);
  template <class State>
  State* StateOf(TCharacter* character) {
    return dynamic_cast<State*>(character->GetState().get());
  }
  bool Created(uint32_t effect) const;

  TMonsterData* data = nullptr;
  std::vector<smart_ptr<TCharacter>> monsters;
};

}  // namespace monster_battle_test
