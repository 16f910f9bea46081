// What a hit that reached a monster on the hero's side does: attention to an
// attacking enemy, the damage roll, the contact effect, the guard of a
// monster that faces the hit, the sound, the damage digits, the reaction
// state, the turn toward the attack, the row's ailments and the defeat.
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/charstate/TCharState.h"
#include "Enemy/AllyHitAilments.h"
#include "Enemy/AllyStates.h"
#include "Enemy/ChangeStateByAllyAi.h"
#include "Enemy/MonsterBattleSteps.h"
#include "Enemy/TAllyBattleMethod.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Hit/THit.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"
#include "Status/SightTrail.h"
#include "Status/TAllyStatus.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr uint32_t EnemySide = 1;
constexpr float CriticalChance = 0.05f;

// Kinds 5 to 7 take their force and count from the row's heavy fields, not the ordinary ones.
bool IsHeavy(uint8_t kind) { return kind >= 5 && kind <= 7; }

}  // namespace

// Runs the hit in a fixed order: the state's mask may drop it outright, then come attention, rate,
// contact effect and guard, and only an unguarded hit goes on to damage, reaction, turn, ailments
// and defeat. A guarded hit therefore still draws the monster's attention to the attacker and
// shows its contact effect.
void TAllyBattleMethod::ReceiveHit(THit* struck) {
  if (GameOverFlag != 0) return;
  THit& hit = *struck;
  const THitRecord& row = *hit.record;
  const uint8_t guard = GetStateHitMask();
  if ((guard == 3 && row.ailmentKind == 3) || (guard == 4 && row.ailmentKind == 4)) return;

  if (hit.GetSide() == EnemySide) {
    status->SetTargetFound(1, owner);
    status->TargetId = hit.GetOwnerId();
  }
  // The rate is rolled before the guard because the contact effect already needs to know whether
  // the hit is critical. Any rate above 1.0 counts as critical.
  const float rate = RollDamageRate(hit.GetPowerRate(), CriticalChance);
  const bool critical = rate > 1.0f;
  CreateContactEffects(hit, ReactionContactEffect(row), critical);
  if (Guard(hit)) return;
  GetSoundManager()->PlaySe(critical ? CriticalSound : row.contactSound, 0, false, true);

  const int16_t damage = status->ApplyHit(hit, rate);
  GetInterfaceManager()->AddPopup(damage, owner->GetBodyNode(), 0.0f, 0.0f, 0.0f, 0);
  // Two different numbers meet here: the kind is what the hit asks for, while the state's reaction
  // is what the monster is already going through. React chooses by both.
  const uint8_t kind = AdjustReaction(row, guard);
  const bool frozen = React(hit, GetStateReaction(), kind);
  if (Data().NoFlinch == 0 && !frozen) TurnTowardAttack(hit);
  // A monster the row's ailment slew has its death state already.
  if (ApplyAllyRowAilments(*this, *status, status->Hp, Data(), hit, damage)) return;
  // AdjustReaction gives a monster that does not flinch kind 1, for which React starts no damage
  // state in reactions 0 to 2. If its state is disengaged, the AI picks its next state here
  // instead.
  if (Data().NoFlinch != 0 && owner->GetState()->IsDisengaged()) ChangeStateByAllyAi(*status, owner);
  // The defeat is checked last, so the death state is requested after any reaction or AI state
  // from the steps above.
  if (status->Hp == 0) owner->ChangeState(smart_ptr<TCharState>(new TAllyDeathState(owner, GetStateReaction())));
}

// True ends the hit in ReceiveHit before any damage or ailment is applied.
bool TAllyBattleMethod::Guard(THit& hit) {
  if (!owner->GetState()->GetHitFlag() || hit.record->unguardable != 0) return false;
  D3DXVECTOR3 push(0.0f, 0.0f, 0.0f);
  hit.GetPushDirection(&push, owner->GetPosition());
  // Only a hit from in front is guarded.
  const D3DXVECTOR3 facing = owner->GetDirection();
  // The push points away from the hit, so a frontal hit pushes against the facing. Facing (0, 0,
  // 1) with push (0, 0, -1) gives -1 and is guarded; a hit squarely from the side gives 0 and is
  // not. A push near zero has no direction to judge.
  if (IsNearZero(push) || D3DXVec3Dot(&push, &facing) >= 0.0f) return false;
  // The reversed push points at the source of the hit, so the monster guards squarely toward it.
  owner->GetControl().SetDirection(-push);
  owner->ChangeState(smart_ptr<TCharState>(new TAllyGuardState(owner)));
  GetSoundManager()->PlaySe(GuardSound, 0, false, true);
  return true;
}

// Turns the row's reaction kind into one this monster can show. The order matters, since a later
// line may lower the result of an earlier one: with both Open fields 0, kind 7 becomes 3 and then
// 1. Likewise kind 2 raised to 4 by the guard falls back to 2 when ReactionOpen34 is 0. NoFlinch
// comes last and overrides everything.
uint8_t TAllyBattleMethod::AdjustReaction(const THitRecord& row, uint8_t guard) const {
  const TMonsterData& data = Data();
  uint8_t kind = row.reactionKind;
  if (guard == 1 && row.ailmentKind == 1 && (kind == 1 || kind == 2)) kind = static_cast<uint8_t>(kind + 2);
  if (kind == 5 && data.ReactionOpen56 == 0) kind = 1;
  if ((kind == 6 || kind == 7) && data.ReactionOpen56 == 0) kind = 3;
  if (kind == 3 && data.ReactionOpen34 == 0) kind = 1;
  if (kind == 4 && data.ReactionOpen34 == 0) kind = 2;
  if (data.NoFlinch != 0) kind = 1;
  return kind;
}

void TAllyBattleMethod::ChangeToDamage(uint8_t reaction, float force, uint16_t count) {
  owner->ChangeState(smart_ptr<TCharState>(new TAllyDamageState(owner, reaction, force, count)));
}

// Chooses the damage state from the reaction the monster is already in. Reactions not listed, such
// as 15, leave the current state alone.
bool TAllyBattleMethod::React(THit& hit, uint8_t reaction, uint8_t kind) {
  const THitRecord& row = *hit.record;
  switch (reaction) {
    case 0:
    case 1:
    case 2: {
      bool frozen = false;
      // An ailment state takes the place of the ordinary damage state. Only this branch can report
      // frozen, which keeps ReceiveHit from turning the monster.
      if (StartAllyAilmentState(*this, *status, Data(), hit, frozen)) return frozen;
      if (IsHeavy(kind)) {
        ChangeToDamage(kind, row.heavyReactionForce, row.heavyReactionCount);
      } else if (Data().NoFlinch == 0) {
        ChangeToDamage(kind, row.reactionForce, 0);
      }
      return false;
    }
    case 3:
    case 4:
      if (IsHeavy(kind)) {
        ChangeToDamage(kind, row.heavyReactionForce, row.heavyReactionCount);
      } else {
        // A lighter hit does not restart reaction 3 or 4 but continues it as 9 or 10.
        ChangeToDamage(reaction == 3 ? 9 : 10, row.reactionForce, 0);
      }
      return false;
    case 5:
      // Kind 5 is not taken as heavy here, unlike in the other branches; it ends in reaction 8
      // with the row's down values.
      if (kind == 6 || kind == 7) {
        ChangeToDamage(kind, row.heavyReactionForce, row.heavyReactionCount);
      } else {
        ChangeToDamage(8, row.downReactionForce, row.downReactionCount);
      }
      return false;
    default:
      return false;
  }
}

// An enemy's hit turns the monster to where the attacker stands now, an effect's hit to the stored
// origin, and then only if one was set. Hits from other sides cause no turn.
void TAllyBattleMethod::TurnTowardAttack(THit& hit) {
  if (hit.GetSide() == EnemySide) {
    // An attacker that left the field is not turned toward.
    if (TCharacter* attacker = GetFieldManager()->FindEnemy(hit.GetOwnerId()); attacker != nullptr) {
      TurnTowardPoint(*owner, attacker->GetPosition());
    }
  } else if (hit.GetSide() == THit::EffectSide && hit.originSet != 0) {
    TurnTowardPoint(*owner, hit.origin);
  }
}
