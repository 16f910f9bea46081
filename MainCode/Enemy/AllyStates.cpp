/*
 * Fixes what the idle, damage and death states know from the moment they are built: the ally
 * status, the reaction code they keep and the motion they begin with. Further-hit codes are folded
 * into the basic ones here, so later code deals with fewer cases.
 */
#include "Enemy/AllyStates.h"

#include "Char/TCharacter.h"
#include "Status/TStatusManager.h"

namespace {

TAllyStatus* AllyStatusOf(TCharacter* owner) {
  TStatusManager* manager = GetStatusManager();
  // Asks before fetching; an owner without ally status yields null, which GetHitFlag checks for.
  return manager->HasAllyStatus(owner->GetId()) ? manager->GetAllyStatus(owner->GetId()) : nullptr;
}

// The first motion of a reaction, by its strength where it has three.
uint32_t DamageMotion(uint8_t reaction, float strength) {
  // Reaction 1 at strength 2.5 gives 8, reaction 2 at 3.0 gives 12. The constructor passes the
  // code before folding, so 8 gets motion 18 although 5 is stored.
  const uint32_t step = strength < 2.0f ? 0 : strength < 3.0f ? 1 : 2;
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
    default:
      return 16;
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

TAllyIdleState::TAllyIdleState(TCharacter* owner, const char* name)
    : TPartialMonsterState(owner, name, 0), status(AllyStatusOf(owner)) {}

bool TAllyIdleState::GetHitFlag() const { return status != nullptr && status->Hired != 0; }

TAllyDamageState::TAllyDamageState(TCharacter* owner, uint8_t reaction, float strength, uint16_t power)
    : TPartialMonsterState(owner, "TAllyDamageState", DamageMotion(reaction, strength)),
      reaction(reaction == 8 ? 5 : reaction == 9 ? 3 : reaction == 10 ? 4 : reaction),
      strength(strength),
      power(power) {}

TAllyDeathState::TAllyDeathState(TCharacter* owner, uint8_t reaction)
    : TPartialMonsterState(owner, "TAllyDeathState", KeepMotion),
      reaction(reaction == 1 ? 3 : reaction == 2 ? 4 : reaction) {
  // Uses the folded member, not the parameter of the same name: 1 is stored as 3 and starts motion
  // 16, 2 as 4 and starts 13. The base gets KeepMotion until the member is set.
  firstMotion = DeathMotion(this->reaction);
}
