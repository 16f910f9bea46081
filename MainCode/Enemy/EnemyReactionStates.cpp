#include "Enemy/EnemyReactionStates.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"

namespace {

TEnemyStatus* EnemyStatusOf(TCharacter* owner) { return GetStatusManager()->GetEnemyStatusRef(owner->GetId()).get(); }

uint32_t DamageMotion(uint8_t reaction, float force) {
  const uint32_t step = force < 2.0f ? 0 : force < 3.0f ? 1 : 2;
  switch (reaction) {
    case 1:
      return 7 + step;
    case 2:
      return 10 + step;
    case 4:
      return 13;
    case 7:
      return 17;
    case 8:
    case 9:
      return 18;
    case 10:
      return TPartialMonsterState::KeepMotion;
    default:
      return 16;
  }
}

uint8_t ContinuedReaction(uint8_t reaction) {
  switch (reaction) {
    case 8:
      return 5;
    case 9:
      return 3;
    case 10:
      return 4;
    default:
      return reaction;
  }
}

uint32_t DeathMotion(uint8_t reaction) {
  switch (reaction) {
    case 3:
      return 16;
    case 4:
      return 13;
    case 15:
      return 0;
    default:
      return TPartialMonsterState::KeepMotion;
  }
}

}  // namespace

TEnemyDamageState::TEnemyDamageState(TCharacter* owner, uint8_t reaction, float force, uint16_t lift)
    : TPartialMonsterState(owner, "TEnemyDamageState", DamageMotion(reaction, force)),
      reaction(ContinuedReaction(reaction)),
      force(force),
      lift(lift) {}

void TEnemyDamageState::Enter() {
  if (TEnemyStatus* status = EnemyStatusOf(owner)) {
    status->Rethink = owner->HasBattleMethod() && owner->GetBattleMethod().kind2Timer != 0 ? 0 : 1;
  }
  TPartialMonsterState::Enter();
}

void TEnemyFaintState::Enter() {
  if (TEnemyStatus* status = EnemyStatusOf(owner)) status->FaintActive = 1;
  TPartialMonsterState::Enter();
}

void TEnemyFrozenState::Enter() {
  if (TEnemyStatus* status = EnemyStatusOf(owner)) status->FrozenActive = 1;
  TPartialMonsterState::Enter();
}

TEnemyPetrifiedState::TEnemyPetrifiedState(TCharacter* owner, uint32_t)
    : TPartialMonsterState(owner, "TEnemyPetrifiedState", KeepMotion), shattering(false) {}

TEnemyPetrifiedState::TEnemyPetrifiedState(TCharacter* owner)
    : TPartialMonsterState(owner, "TEnemyPetrifiedState", KeepMotion), shattering(true) {}

TEnemyDeathState::TEnemyDeathState(TCharacter* owner, uint8_t reaction)
    : TPartialMonsterState(owner, "TEnemyDeathState", KeepMotion),
      reaction(reaction == 1 ? 3 : reaction == 2 ? 4 : reaction) {
  firstMotion = DeathMotion(this->reaction);
}
