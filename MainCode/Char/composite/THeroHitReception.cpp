// What happens when a hit strikes the hero in a dungeon: the contact effect
// and sound, the guard of frontal hits paid from the weapon, the counter of
// a combo's stance, the damage, the reaction state, the turn toward the
// attacker, the status effects and death.
#include <cfloat>
#include <cmath>

#include "Char/BattleEffectServices.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/charstate/TCharState.h"
#include "Char/charstate/THeroAilmentStates.h"
#include "Char/charstate/THeroDamageState.h"
#include "Char/charstate/THeroDeathState.h"
#include "Char/charstate/THeroKnockbackState.h"
#include "Char/charstate/THeroNeutralAttackState.h"
#include "Char/composite/THeroBattleMethod.h"
#include "Common/GameNumerics.h"
#include "Field/TBattleEffectObject.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Global/HitServices.h"
#include "Hit/THit.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr float CriticalChance = 0.05f;
// By hit weight 0 to 6; weight 7 costs as much as 6.
constexpr float GuardCosts[8] = {0.2f, 0.5f, 0.5f, 1.0f, 1.0f, 1.5f, 2.0f, 2.0f};
constexpr float GuardedFactor = 0.2f;
constexpr uint32_t GuardSound = 404;
constexpr uint32_t GuardMotion = 0;
// Class bit whose guard also holds outside the two guard motions, for as long as the class skill
// countdown is not 0.
constexpr uint32_t GuardClass = 0x20;
constexpr uint32_t PhysicalGuardPassive = 7;
constexpr uint32_t MagicGuardPassive = 8;
constexpr uint32_t CounterStance = 0xF0000000u;
constexpr uint32_t EnemySide = 1;
constexpr uint32_t EffectSide = 3;
// Compared with two things in ReceiveHit: the state's hit mask and the row's ailment kind, where 3
// is the freeze that React starts.
constexpr uint8_t FreezeMask = 3;
constexpr uint16_t Kind5Frames = 900;
constexpr uint16_t Kind2Frames = 300;
constexpr int DrainOrbs = 5;

// Fallback for rows whose contactEffect is 0. Weights 0 to 2 give 302, 3 to 5 give 304, 6 and 7
// give 306, and anything above gives 0.
uint32_t DefaultContactEffect(uint8_t weight) {
  if (weight <= 2) return 302;
  if (weight <= 5) return 304;
  return weight <= 7 ? 306 : 0;
}

bool IsZero(const D3DXVECTOR3& v) {
  return std::fabs(v.x) <= FLT_EPSILON && std::fabs(v.y) <= FLT_EPSILON && std::fabs(v.z) <= FLT_EPSILON;
}

// Weights that take the row's heavy force and count in React, except that reaction 5 lets only 6
// and 7 through.
bool IsBlow(uint8_t weight) { return weight >= 5 && weight <= 7; }

}  // namespace

// Runs the stages in a fixed order, and a guard or a counter ends the hit before the normal
// damage. The contact sound waits until the guard has declined, because a guarded hit plays its
// own. The ailments come last because they may replace the reaction's state with death.
void THeroBattleMethod::ReceiveHit(THit* struck) {
  THit& hit = *struck;
  const THitRecord& row = *hit.record;
  // While the state's mask is 3, another freezing hit is dropped whole: no effect, sound, damage
  // or turn.
  if (GetStateHitMask() == FreezeMask && row.ailmentKind == FreezeMask) return;
  // Rolled once and handed to both the guard and the normal damage, so whichever path applies uses
  // the same roll.
  const float rate = RollDamageRate(hit.GetPowerRate(), CriticalChance);

  const uint32_t contactEffect = row.contactEffect != 0 ? row.contactEffect : DefaultContactEffect(row.reactionKind);
  CFrame* scene = GetEventScene().get();
  CreateEventEffect(CreateHitEffect(contactEffect, scene, nullptr, scene, nullptr, HitTransform(hit), 1.0f, nullptr));

  D3DXVECTOR3 push;
  HitPushDirection(hit, &push, owner->GetPosition());
  if (TryGuard(hit, rate, push)) return;
  GetSoundManager()->PlaySe(row.contactSound, 0, false, true);

  // Read before the damage and before React changes the state, so the hit is judged by what the
  // hero was doing when it struck.
  const uint8_t reaction = GetStateReaction();
  const VTL::smart_ptr<TCharState> state = owner->GetState();
  // Only the side and a missing attacker refuse a counter: the rows carry no
  // flag against it.
  if (state->GetCounterCode() == CounterStance && hit.GetSide() == EnemySide &&
      GetFieldManager()->FindEnemy(hit.GetOwnerId()) != nullptr) {
    // A countered hit ends here: the hero faces the enemy, the stance is told, and neither damage
    // nor ailments follow.
    TurnTowardAttacker(hit, true);
    state->OnAttackConnected(0);
    return;
  }

  const int16_t lost = heroStatus->ApplyHit(hit, rate);
  if (lost > 0) GetInterfaceManager()->FlashStatusPanel(1);
  bool frozen = false;
  React(hit, reaction, frozen);
  // Enemy hits turn the hero to the enemy itself, hits of side 3 to their recorded origin. An
  // enemy row of ailment kind 1 does not turn him even if its stun roll failed, and a freeze that
  // took hold stops both turns.
  if (hit.GetSide() == EnemySide && row.ailmentKind != 1 && !frozen) {
    TurnTowardAttacker(hit, true);
  } else if (hit.GetSide() == EffectSide && hit.originSet != 0 && !frozen) {
    TurnTowardAttacker(hit, false);
  }
  RollAilments(hit, lost);
}

// Answers true only when the hit has been dealt with here: reduced damage, turn, new state and
// sound. Every false is returned before any damage, so ReceiveHit can carry on with the unguarded
// path.
bool THeroBattleMethod::TryGuard(THit& hit, float rate, const D3DXVECTOR3& push) {
  const THitRecord& row = *hit.record;
  const CMesh8* mesh = owner->GetMainMesh();
  const uint32_t motion = mesh != nullptr ? mesh->motion : 0;
  const bool guarding = motion == GuardMotion || motion == THeroDamageState::GuardMotion ||
                        (heroStatus->GetCurrentClass().classBit == GuardClass &&
                         heroStatus->GetClassSkillCountdown() != 0);
  // A push of zero length gives no side to judge, so it cannot be guarded.
  if (!guarding || row.unguardable != 0 || IsZero(push)) return false;
  const D3DXVECTOR3 facing = owner->GetDirection();
  // Only a push against the facing counts as frontal. Facing (0, 0, 1), a push of (0, 0, -1) gives
  // -1 and can be guarded; a sideways (1, 0, 0) gives 0 and cannot.
  if (D3DXVec3Dot(&push, &facing) >= 0.0f) return false;

  const uint8_t weight = row.reactionKind < 8 ? row.reactionKind : 7;
  // Weight 3 with a damageFactor of 1 costs 1.0 * 1 * 10 = 10.
  int32_t cost = TruncateToInt32(static_cast<double>(GuardCosts[weight]) * row.damageFactor * 10.0);
  const uint32_t heroLevel = heroStatus->GetLevel();
  // Each level the attacker has over the hero adds half the cost again: 10 at 3 levels above
  // becomes 2.5 * 10 = 25. The comparison also keeps the unsigned difference from wrapping.
  if (hit.GetLevel() > heroLevel) {
    cost = TruncateToInt32((1.0 + 0.5 * static_cast<double>(hit.GetLevel() - heroLevel)) * cost);
  }
  if (hit.GetAttackKind() == 0 && heroStatus->HasPassive(PhysicalGuardPassive)) {
    cost = ScaleTruncated(cost, heroStatus->GetPassiveValue(PhysicalGuardPassive));
  } else if (hit.GetAttackKind() == 1 && heroStatus->HasPassive(MagicGuardPassive)) {
    cost = ScaleTruncated(cost, heroStatus->GetPassiveValue(MagicGuardPassive));
  }
  // A cost that is refused drops the guard, and the hit lands at its full factor.
  if (!THeroNeutralAttackState::CheckCostMp(static_cast<uint16_t>(cost))) return false;

  // A row factor of 1.5 is dealt as 0.3.
  const int16_t lost = heroStatus->ApplyHitWithRates(hit, rate, row.damageFactor * GuardedFactor);
  if (lost > 0) GetInterfaceManager()->FlashStatusPanel(1);
  owner->GetControl().SetDirection(-push);
  // Even a guarded hit can take the last hit points, so death is tested before the guard's own
  // state is entered.
  if (heroStatus->GetHp() == 0) {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroDeathState(owner, 0)));
  } else {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroDamageState(owner)));
  }
  GetSoundManager()->PlaySe(GuardSound, 0, false, true);
  return true;
}

// Picks the new state from the reaction read at the start of the hit. Only reactions 0 to 2 can be
// stunned or frozen; 3 to 5 just choose among knockbacks. The flag is set but not cleared here, so
// the caller must pass it in as false.
void THeroBattleMethod::React(THit& hit, uint8_t reaction, bool& frozen) {
  const THitRecord& row = *hit.record;
  const uint8_t weight = row.reactionKind;
  auto knockback = [this](uint8_t w, float strength, uint16_t lift) {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroKnockbackState(owner, w, strength, lift)));
  };
  auto blow = [&] { knockback(weight, row.heavyReactionForce, row.heavyReactionCount); };
  switch (reaction) {
    case 0:
    case 1:
    case 2:
      // The kind is tested before the roll, so RollAilment runs only for a matching row. A failed
      // roll goes on to the ordinary knockback.
      if (row.ailmentKind == 1 && RollAilment(hit.GetLevel(), 1, row.ailmentChance, heroStatus)) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroStunState(owner)));
      } else if (row.ailmentKind == 3 && GetStateHitMask() != FreezeMask &&
                 RollAilment(hit.GetLevel(), 3, row.ailmentChance, heroStatus)) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroFreezeState(owner)));
        frozen = true;
      } else if (IsBlow(weight)) {
        blow();
      } else {
        knockback(weight, row.reactionForce, 0);
      }
      break;
    case 3:
    case 4:
      if (IsBlow(weight)) {
        blow();
      } else {
        knockback(reaction == 3 ? 9 : 10, row.reactionForce, 0);
      }
      break;
    case 5:
      // Narrower than IsBlow: weight 5 gets the down force here, like the lighter weights.
      if (weight == 6 || weight == 7) {
        blow();
      } else {
        knockback(8, row.downReactionForce, row.downReactionCount);
      }
      break;
    default:
      // A reaction that may not be broken off (6 to 15).
      break;
  }
}

// With a chaser the target is the enemy's present position, and if the enemy is gone nothing
// happens at all. Without one the hit's origin serves and no chase is entered.
void THeroBattleMethod::TurnTowardAttacker(THit& hit, bool withChaser) {
  D3DXVECTOR3 target;
  TCharacter* attacker = nullptr;
  if (withChaser) {
    attacker = GetFieldManager()->FindEnemy(hit.GetOwnerId());
    if (attacker == nullptr) return;
    target = attacker->GetPosition();
  } else {
    target = hit.origin;
  }
  const D3DXVECTOR3 here = owner->GetPosition();
  // Height is left out so the hero turns only on the ground plane. From (2, 1, 3) to (5, 4, 7)
  // this is (3, 0, 4), normalized to (0.6, 0, 0.8). On the same spot he keeps his facing.
  D3DXVECTOR3 toward(target.x - here.x, 0.0f, target.z - here.z);
  if (!IsZero(toward)) {
    D3DXVec3Normalize(&toward, &toward);
    if (!IsZero(toward)) owner->GetControl().SetDirection(toward);
  }
  if (attacker != nullptr) GetFieldManager()->AddChaser(owner->GetId(), attacker->GetId(), 0);
}

// Kinds 1 and 3 were settled in React and fall to the default here. The parameter lost matters
// only to kind 9, which makes no roll.
void THeroBattleMethod::RollAilments(THit& hit, int16_t lost) {
  const THitRecord& row = *hit.record;
  const uint8_t kind = row.ailmentKind;
  const uint32_t level = hit.GetLevel();
  const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
  bool dead = false;
  switch (kind) {
    case 5:
      if (RollAilment(level, kind, row.ailmentChance, heroStatus)) {
        // The amount is fixed from the attacker's level at this moment. A later success overwrites
        // amount and timer instead of adding to them.
        kind5Damage = static_cast<int16_t>(LevelMixValue(level, 0.0625f, 0.005f));
        kind5Timer = Kind5Frames;
      }
      break;
    case 2:
      if (RollAilment(level, kind, row.ailmentChance, heroStatus)) {
        // Both coefficients are four times those of kind 5, but the timer is a third as long.
        kind2Damage = static_cast<int16_t>(LevelMixValue(level, 0.25f, 0.02f));
        kind2Timer = Kind2Frames;
      }
      break;
    case 7:
      if (RollAilment(level, kind, row.ailmentChance, heroStatus)) {
        // Kills whatever hit points remain; the flag then keeps the test after the switch from
        // starting a second death.
        owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroDeathState(owner, 0)));
        const bool own = row.key == 225;
        const D3DXVECTOR3 offset(0.0f, own ? 0.0f : 0.5f, 0.0f);
        PlayEventEffect(own ? 228 : 247, nullptr, hit.node.get(), nullptr, nullptr, &offset, &forward, 1.0f,
                        nullptr);
        dead = true;
      }
      break;
    case 6:
      RollAilment(level, kind, row.ailmentChance, heroStatus);
      break;
    case 8:
      if (RollAilment(level, kind, row.ailmentChance, heroStatus)) {
        const bool own = row.key == 164;
        const D3DXVECTOR3 offset(0.0f, 0.0f, 0.0f);
        PlayEventEffect(own ? 167 : 172, nullptr, hit.node.get(), nullptr, nullptr, &offset, &forward, 1.0f,
                        nullptr);
        const int32_t hp = static_cast<int32_t>(heroStatus->GetHp());
        // Taken from the current hit points, not the maximum: 100 become 80 for an ordinary row,
        // while key 164 takes only a tenth.
        heroStatus->SetHp(static_cast<uint32_t>(ScaleTruncated(hp, own ? 0.9f : 0.8f)));
      }
      break;
    case 9: {
      const D3DXVECTOR3 start = PartWorldPosition(7);
      TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
      // Each orb carries a tenth of the loss in whole numbers: a loss of 57 makes five orbs of 5.
      for (int k = 0; k < DrainOrbs; ++k) {
        objects->AddObject(VTL::smart_ptr<TParticleObject>(
            new TBattleEffectObject(start, hit.GetOwnerId(), static_cast<uint32_t>(lost / 10))));
      }
      break;
    }
    default:
      break;
  }
  // A kill at once has already begun the hero's death.
  if (!dead && heroStatus->GetHp() == 0) {
    // The reaction is asked for again because React may have changed the state since the hit
    // began.
    owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroDeathState(owner, GetStateReaction())));
  }
}
