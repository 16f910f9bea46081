/*
 * Takes a field enemy off the map, either by death or by turning it into an ally. Death settles
 * the defeat count, music and chaser list on entry, then runs a chain of motions chosen by the hit
 * reaction while gravity pulls the body down. Once a final motion is reached a count runs down,
 * which drives both the fade and the removal. The side change waits for its short frame count and
 * then hands status, position and facing to the field. In both, a true return from an update is
 * the request for removal.
 */
#include "Enemy/EnemyLeaveStates.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Enemy/MonsterReactionSteps.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Field/TFieldManager.h"
#include "Field/TPopPoint.h"
#include "Global/EventServices.h"
#include "Sound/TSoundManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"

namespace {

constexpr uint32_t VanishEffect = 263;
constexpr uint32_t VanishSound = 302;
constexpr float DeathGravity = 0.007f;
constexpr uint8_t VanishAtCount = 5;
// Monster classes: bosses of class 2 stay on the field when beaten.
constexpr uint8_t OrdinaryClass = 0;
constexpr uint8_t StayingClass = 2;

}  // namespace

TEnemyDeathState::TEnemyDeathState(TCharacter* owner, uint8_t reaction) : TEnemyState(owner), reaction(reaction) {}

void TEnemyDeathState::Enter() {
  const TMonsterData& data = DataOf(status);
  // A book number of 0, or one the book lacks, counts no defeat.
  if (TEnemyBookEntry* entry = GetEnemyBookManager()->GetEntry(data.BookNumber); entry != nullptr) {
    entry->AddDefeat();
  }
  if (!data.BattleMusic.empty()) GetSoundManager()->PlayFieldBgm();
  if (status->TargetFound != 0) GetFieldManager()->RemoveChaser(status->TargetId, owner->GetId());
  owner->SetBodyRank(TCharacter::RankNone);
  if (TEnemyBattleMethod* method = Method(); method != nullptr) {
    method->kind5Timer = 0;
    method->kind2Timer = 0;
  }
  // A kind that does not flinch skips the reaction chain and starts motion 7 directly; UpdateLogic
  // leaves it alone for the same reason.
  if (data.NoFlinch != 0) {
    StartMotion(7);
    return;
  }
  const uint32_t first = FirstDeathMotion(reaction, CurrentMotion());
  if (first != NoMotion) StartMotion(first);
}

bool TEnemyDeathState::UpdateLogic() {
  if (DataOf(status).NoFlinch != 0 || landed != 0) return false;
  // Only reactions 5, 6 and 7 need the airborne handling below: a rise in motion 16 or 18 becomes
  // the fall 17 once the vertical speed is negative, and floor contact starts 19. The landed flag
  // makes that last switch happen once.
  if (reaction != 5 && reaction != 6 && reaction != 7) return false;
  const uint32_t motion = CurrentMotion();
  if (body->hitFloor != 0 && motion != 19) {
    landed = 1;
    StartMotion(19);
  } else if ((motion == 16 || motion == 18) && velocity->y < 0.0f) {
    StartMotion(17);
  }
  return false;
}

bool TEnemyDeathState::UpdateMovement() {
  *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  if (body->hitFloor != 0) {
    *velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  } else {
    // Gravity adds up from call to call: starting at rest, the vertical speed is -0.007 after one
    // call and -0.07 after ten. Floor contact sets it back to zero.
    velocity->y -= DeathGravity;
    owner->Move(*velocity);
  }
  const TMonsterData& data = DataOf(status);
  // The alpha follows the count: 30 gives 1.0, 15 gives 0.5 and 0 gives 0.0. The divisor has to
  // match FadeCount, or the body would not start fully opaque.
  if (data.MonsterClass != StayingClass) owner->GetModel().SetAlpha(static_cast<float>(count) * (1.0f / 30.0f));
  const uint32_t motion = CurrentMotion();
  // Motions 20 and 14 trigger this as soon as they are current, while 7 and 0 wait until the count
  // has fallen to 5. The flag is set for the other classes too, though only the ordinary class
  // gets the effect and sound.
  if (vanished == 0 && (motion == 20 || motion == 14 || ((motion == 7 || motion == 0) && count == VanishAtCount))) {
    if (data.MonsterClass == OrdinaryClass) {
      const D3DXVECTOR3 lift(0.0f, 0.01f, 0.0f);
      PlayAttachedEffect(VanishEffect, owner->GetBodyNode().get(), lift, owner->GetRadius() * 2.0f, owner);
      GetSoundManager()->PlaySe(VanishSound, 0, false, true);
    }
    vanished = 1;
  }
  return false;
}

bool TEnemyDeathState::Remove() {
  if (body->groundFound != 0) {
    const D3DXVECTOR3 normal(body->groundPlane.a, body->groundPlane.b, body->groundPlane.c);
    status->DropItems(body->groundPoint, normal);
  }
  if (status->PopPoint != nullptr) status->PopPoint->ClearEnemy();
  status->FlushDamageDisplay(1);
  return true;
}

bool TEnemyDeathState::UpdateMotion() {
  if (StepBodyMotion(false)) return false;
  const uint32_t motion = CurrentMotion();
  // The count falls only in a final motion, on calls where StepBodyMotion returns false. A staying
  // boss also reaches 0 but is not removed; the test for a nonzero count then keeps the unsigned
  // value from wrapping to 65535.
  if (IsFinalDeathMotion(motion) && count != 0) {
    --count;
    if (count == 0 && DataOf(status).MonsterClass != StayingClass) return Remove();
  }
  const uint32_t next = NextDeathMotion(reaction, motion);
  if (next != NoMotion) StartMotion(next);
  return false;
}

TEnemySideChangeState::TEnemySideChangeState(TCharacter* owner, uint32_t control)
    : TEnemyState(owner), control(control) {}

void TEnemySideChangeState::Enter() {
  StartMotion(0);
  if (TEnemyBattleMethod* method = Method(); method != nullptr) {
    method->noHitCountdown = 1;
    method->noHitEffectFlag = 1;
  }
  owner->SetBodyRank(TCharacter::RankNone);
}

bool TEnemySideChangeState::UpdateLogic() {
  // The count starts at 1, so the first call already gets past the test and converts the enemy.
  if (frames != 0) --frames;
  if (frames != 0) return false;
  if (!DataOf(status).BattleMusic.empty()) GetSoundManager()->PlayFieldBgm();
  // The chaser entry goes while TargetFound and TargetId still describe the old target; the flag
  // is cleared afterwards.
  if (status->TargetFound != 0) GetFieldManager()->RemoveChaser(status->TargetId, owner->GetId());
  status->TargetFound = 0;
  status->FlushDamageDisplay(0);
  const D3DXVECTOR3 facing = owner->GetDirection();
  const D3DXVECTOR3 position = owner->GetPosition();
  TCharacter* hero = GetEventHero();
  // Without an event hero, the id passed is 0.
  GetFieldManager()->ConvertToAlly(hero != nullptr ? hero->GetId() : 0,
                                   GetStatusManager()->GetEnemyStatusRef(owner->GetId()), control, position, facing);
  return true;
}

bool TEnemySideChangeState::UpdateMovement() { return Fall(MonsterGravity); }

bool TEnemySideChangeState::UpdateMotion() {
  StepBodyMotion(true);
  return false;
}
