// What a hit that reached a field enemy does: the enemy's attention to the
// hero's side, the critical roll and the damage, the contact effect and sound,
// the damage digits, the reaction state, the turn toward the attack, the
// ailments of the row and the defeat.
#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/charstate/TCharState.h"
#include "Enemy/ChangeStateByEnemyAi.h"
#include "Enemy/EnemyAilmentStates.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Enemy/EnemyReactionStates.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/MonsterBattleSteps.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Hit/THit.h"
#include "HitEffect/THitEffect.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr uint32_t HeroSide = 0;
constexpr uint8_t Untouchable = 15;
constexpr float BaseCriticalChance = 0.05f;
constexpr uint32_t PhysicalCriticalPassive = 5;
constexpr uint32_t MagicCriticalPassive = 6;
constexpr uint16_t DamageDisplayDelay = 10;
constexpr uint32_t StealContactEffect = 580;
constexpr uint32_t SlayContactEffect = 576;
constexpr uint32_t FirstAttackerEffect = 342;
constexpr uint32_t LastAttackerEffect = 347;
constexpr uint16_t AttackerEffectPart = 1;

uint32_t ContactEffect(const THitRecord& row) {
  // The later assignments win: ailment 10 replaces the row's usual effect, and ailment 7 does so
  // only together with attackKind 0.
  uint32_t effect = ReactionContactEffect(row);
  if (row.ailmentKind == 10) effect = StealContactEffect;
  if (row.attackKind == 0 && row.ailmentKind == 7) effect = SlayContactEffect;
  return effect;
}

// In React these kinds take the row's heavy force and count instead of the ordinary force.
bool IsHeavy(uint8_t kind) { return kind >= 5 && kind <= 7; }

}  // namespace

// Works in a fixed order: hits that cannot land are dropped first, then the enemy notices the
// attacker, the critical is rolled and the contact plays, and only then does the hit become a
// control attempt or damage. A dropped hit therefore gives no target, effect or sound.
void TEnemyBattleMethod::ReceiveHit(THit* struck) {
  if (GameOverFlag != 0) return;
  THit& hit = *struck;
  const THitRecord& row = *hit.record;
  const uint8_t reaction = GetStateReaction();
  if (reaction == Untouchable || status->Hp == 0) return;
  const uint8_t guard = GetStateHitMask();
  // An enemy whose hit mask is 3 ignores rows with ailment 3, and mask 4 does the same for ailment
  // 4, so neither ailment can be laid on again while its mask holds. Rows with other ailments
  // still strike.
  if ((guard == 3 && row.ailmentKind == 3) || (guard == 4 && row.ailmentKind == 4)) return;

  Attend(hit);
  const float rate = RollDamageRate(hit.GetPowerRate(), CriticalChance(hit));
  // A rate of exactly 1.0 is an ordinary hit; anything above it counts as critical for the effects
  // and the sound.
  const bool critical = rate > 1.0f;
  PlayContact(hit, critical);
  GetSoundManager()->PlaySe(critical ? CriticalSound : row.contactSound, 0, false, true);
  // Control rows end here and deal no damage, whether or not the control succeeds.
  if (row.ailmentKind == 11) {
    TryControl(hit, reaction, guard);
    return;
  }
  TakeDamage(hit, rate, guard);
}

void TEnemyBattleMethod::Attend(THit& hit) {
  if (hit.GetSide() != HeroSide) {
    // A hit from another side clears only the flag. attackOrigin keeps its old value, so it has
    // meaning only while attackSeen is set.
    attackSeen = 0;
    return;
  }
  const THitRecord& row = *hit.record;
  if (row.connectCode != 0) {
    if (TCharacter* hero = GetEventHero()) hero->GetState()->OnAttackConnected(row.connectCode);
  }
  if (row.shakeFrames != 0) ShakeCurrentCamera(1, row.shakeFrames, row.shakeStrength, 0);
  status->SetTargetFound(1, owner);
  // TargetId must be set before the next call, which registers the enemy as a chaser of that id.
  status->TargetId = hit.GetOwnerId();
  GetFieldManager()->AddChaser(status->TargetId, owner->GetId(), 0);
  GetInterfaceManager()->ShowTarget(owner->GetId());
  // ThinkAfterReaction reads this flag to decide between the alert state and the AI.
  attackSeen = 1;
  attackOrigin = hit.origin;
}

float TEnemyBattleMethod::CriticalChance(const THit& hit) const {
  float chance = BaseCriticalChance;
  if (hit.GetSide() != HeroSide) return chance;
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const uint8_t kind = hit.GetAttackKind();
  if ((kind == 0 || kind == 2) && hero.HasPassive(PhysicalCriticalPassive)) {
    // The passive multiplies the base chance: a value of 2 turns 0.05 into 0.10.
    chance = hero.GetPassiveValue(PhysicalCriticalPassive) * BaseCriticalChance;
  }
  if ((kind == 1 || kind == 2) && hero.HasPassive(MagicCriticalPassive)) {
    // This multiplies the running chance, not the base, so attack kind 2 gains from both passives:
    // values of 2 and 1.5 give 0.05 * 2 * 1.5 = 0.15.
    chance = hero.GetPassiveValue(MagicCriticalPassive) * chance;
  }
  return chance;
}

void TEnemyBattleMethod::PlayContact(THit& hit, bool critical) {
  const uint32_t effect = ContactEffect(*hit.record);
  // Effects 342 to 347, both ends included, play on a part of the attacker instead of at the point
  // of contact.
  if (effect >= FirstAttackerEffect && effect <= LastAttackerEffect) {
    // The attacker's own flash; gone with an attacker that left the field.
    hit.UpdateTransform();
    TCharacter* attacker = GetFieldManager()->FindCharacter(hit.GetOwnerId());
    if (attacker == nullptr) return;
    CFrame* part = attacker->GetPart(AttackerEffectPart).operator->();
    const D3DXVECTOR3 none(0.0f, 0.0f, 0.0f), back(0.0f, 0.0f, -1.0f);
    PlayEventEffect(effect, nullptr, part, attacker->GetBodyNode().get(), nullptr, &none, &back, 1.0f, nullptr);
    if (critical) {
      PlayEventEffect(CriticalEffect, nullptr, part, attacker->GetBodyNode().get(), nullptr, &none, &back, 1.0f,
                      nullptr);
    }
    return;
  }
  CreateContactEffects(hit, effect, critical);
}

void TEnemyBattleMethod::TakeDamage(THit& hit, float rate, uint8_t guard) {
  const THitRecord& row = *hit.record;
  uint8_t kind = row.reactionKind;
  // A hit with ailment 1 on an enemy with mask 1 strengthens reaction 1 to 3 and 2 to 4.
  // AdjustReaction runs later and takes this back for kinds whose ReactionOpen34 is 0.
  if (guard == 1 && row.ailmentKind == 1) {
    if (kind == 1) kind = 3;
    else if (kind == 2) kind = 4;
  }
  // Damage is applied before any state change, so the steps below see the hit points that are
  // left.
  const int16_t damage = status->ApplyHit(hit, rate);
  const D3DXMATRIX& contact = *hit.UpdateTransform();
  // The fourth row of the matrix holds its translation, which is where the digits appear.
  const D3DXVECTOR3 at(contact._41, contact._42, contact._43);
  status->AddDamage(at, static_cast<uint32_t>(damage), hit.GetSide() == HeroSide ? 1 : 0, 0, DamageDisplayDelay);
  GetInterfaceManager()->AddDamagePopup(damage, at.x, at.y, at.z);
  kind = AdjustReaction(kind);

  // An enemy with mask 4 gets a new petrified state for the hit, and the reaction, the turn, the
  // row's ailments and the defeat check below are all skipped.
  if (guard == 4) {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyPetrifiedState(owner)));
    return;
  }
  // Ailment 4 is rolled here because neither React nor RollRowAilment handles it. A failed roll
  // goes on to the ordinary reaction.
  if (TrainingFlag == 0 && row.ailmentKind == 4 && Roll(hit, 4, WithPassive(26, row.ailmentChance))) {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyPetrifiedState(owner, 0)));
    return;
  }
  const bool frozen = React(hit, GetStateReaction(), kind);
  if (Data().NoFlinch == 0 && !frozen) TurnTowardAttack(hit);
  // This comes after React so that a death state from the row's ailment replaces the reaction
  // state just started, and not the other way round.
  const bool slain = RollRowAilment(hit, damage);
  // A monster the row's ailment slew is counted dead already: it neither
  // thinks again nor is handed a second death.
  if (slain) return;
  // React starts no damage state for a NoFlinch monster, so a disengaged one is roused here: it
  // thinks at once if it finds a target and goes on the alert otherwise.
  if (Data().NoFlinch != 0 && owner->GetState()->IsDisengaged()) {
    if (status->UpdateTarget(*owner, 0)) {
      ChangeStateByEnemyAi(*status, owner);
    } else {
      owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyAlertState(owner)));
    }
  }
  // The defeat is decided last. Kinds of MonsterClass 1 and enemies in training stay at 0 hit
  // points without a death state.
  if (status->Hp == 0 && Data().MonsterClass != 1 && TrainingFlag == 0) Die();
}

uint8_t TEnemyBattleMethod::AdjustReaction(uint8_t kind) {
  const TMonsterData& data = Data();
  if (kind == 7) {
    // Reaction 7 passes at most once while the latch is set; later ones become 3. The latch is set
    // even when the kind does not allow the reaction.
    if (status->Reaction7Latch != 0) {
      kind = 3;
    } else {
      status->Reaction7Latch = 1;
      if (data.ReactionOpen56 == 0) kind = 3;
    }
  }
  // The order of these tests matters, since 3 can come out of the earlier ones and must still be
  // checked. With ReactionOpen56 and ReactionOpen34 both 0, kind 6 becomes 3 and then 1, while
  // kind 5 goes straight to 1.
  if (kind == 5 && data.ReactionOpen56 == 0) kind = 1;
  if (kind == 6 && data.ReactionOpen56 == 0) kind = 3;
  if (kind == 3 && data.ReactionOpen34 == 0) kind = 1;
  if (kind == 4 && data.ReactionOpen34 == 0) kind = 2;
  // Tested last so that it overrides every result above, which also keeps NoFlinch monsters out of
  // the heavy branches of React.
  if (data.NoFlinch != 0) kind = 1;
  return kind;
}

void TEnemyBattleMethod::ChangeToDamage(uint8_t reaction, float force, uint16_t count) {
  owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyDamageState(owner, reaction, force, count)));
}

// `reaction` is what the enemy's current state reports, `kind` what the hit asks for after
// AdjustReaction. The first picks the case, the second the strength of the answer.
bool TEnemyBattleMethod::React(THit& hit, uint8_t reaction, uint8_t kind) {
  const THitRecord& row = *hit.record;
  const float chance = WithPassive(26, row.ailmentChance);
  switch (reaction) {
    case 0:
    case 1:
    case 2:
      status->HitChain = 0;
      // A failed or refused roll falls through to the damage branches, so the hit still causes a
      // reaction. A faint returns false and the enemy still turns toward the attack; only freezing
      // holds back the turn.
      if (row.ailmentKind == 1 && status->FaintActive == 0 && Roll(hit, 1, chance)) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyFaintState(owner)));
      } else if (row.ailmentKind == 3 && status->FrozenActive == 0 && Roll(hit, 3, chance)) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyFrozenState(owner)));
        return true;
      } else if (IsHeavy(kind)) {
        ChangeToDamage(kind, row.heavyReactionForce, row.heavyReactionCount);
      } else if (Data().NoFlinch == 0) {
        ChangeToDamage(kind, row.reactionForce, 0);
      }
      return false;
    case 3:
    case 4:
      if (IsHeavy(kind)) {
        status->HitChain = 0;
        ChangeToDamage(kind, row.heavyReactionForce, row.heavyReactionCount);
      } else {
        // A lighter hit in reaction 3 continues as 9 and in reaction 4 as 10. HitChain is left
        // alone here, whereas a heavy hit starts it again from 0.
        ChangeToDamage(reaction == 3 ? 9 : 10, row.reactionForce, 0);
      }
      return false;
    case 5:
      // Kind 5 is not enough to launch an enemy already in reaction 5; it gets reaction 8 with the
      // row's down force, like the light kinds.
      if (kind == 6 || kind == 7) {
        status->HitChain = 0;
        ChangeToDamage(kind, row.heavyReactionForce, row.heavyReactionCount);
      } else {
        ChangeToDamage(8, row.downReactionForce, row.downReactionCount);
      }
      return false;
    default:
      return false;
  }
}

void TEnemyBattleMethod::TurnTowardAttack(THit& hit) {
  D3DXVECTOR3 toward;
  if (hit.GetSide() == HeroSide) {
    TCharacter* attacker = GetFieldManager()->FindCharacter(hit.GetOwnerId());
    // An attacker no longer on the field gives no position, so the enemy keeps its facing.
    if (attacker == nullptr) return;
    toward = attacker->GetPosition();
  } else if (hit.GetSide() == THit::EffectSide && hit.originSet != 0) {
    toward = hit.origin;
  } else {
    return;
  }
  TurnTowardPoint(*owner, toward);
}

void TEnemyBattleMethod::Die() {
  owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyDeathState(owner, GetStateReaction())));
}
