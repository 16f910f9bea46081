/*
 * Turns the hero toward a target, hangs effects on its nodes and makes new states out of queued
 * inputs. The trail and the landing reaction both play through PlayAttachedEffect.
 * TakeQueuedAttack pops inputs until one can be paid for, hands the owner the matching state and
 * stops, so the inputs behind it stay queued. The functions keep nothing between calls; what lasts
 * lives in the owner, its queue and the status.
 */
#include "Char/charstate/HeroBattleActions.h"

#include "Camera/CurrentCamera.h"
#include "Char/SocketRecords.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/charstate/THeroComboState.h"
#include "Char/charstate/THeroMagicState.h"
#include "Char/charstate/THeroNeutralAttackState.h"
#include "Char/composite/TButtonEvent.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "HitEffect/THitEffect.h"
#include "Sound/TSoundManager.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr float AttackTurnRange = 3.0f;
constexpr uint16_t TrailPart = 1;
constexpr uint32_t LandingEffect = 258;
constexpr uint32_t LandingSound = 304;
const D3DXVECTOR3 Forward(0.0f, 0.0f, 1.0f);

struct TTrailRow {
  uint32_t first;
  uint32_t variants;
  float scale;
};
// By element 1 to 6: the first effect number, how many follow it frame by
// frame, and the scale.
constexpr TTrailRow TrailRows[6] = {{328, 2, 0.5f}, {330, 4, 1.0f}, {334, 1, 0.7f},
                                    {335, 2, 0.7f}, {337, 3, 0.7f}, {340, 2, 0.7f}};

}  // namespace

void TurnToAttackTarget(TCharacter* owner) {
  uint32_t id = 0;
  D3DXVECTOR3 direction;
  // The direction has no value until the search succeeds, so it is used only inside this branch.
  if (GetFieldManager()->FindFrontTarget(&id, &direction, owner, AttackTurnRange)) {
    owner->GetControl().SetDirection(direction);
  }
}

VTL::smart_ptr<THitEffect> PlayAttachedEffect(uint32_t effectNo, CFrame* node, const D3DXVECTOR3& offset,
                                              float scale, TCharacter* owner) {
  return PlayEventEffect(effectNo, node, nullptr, nullptr, node, &offset, &Forward, scale, owner);
}

void PlayElementTrail(TCharacter* owner, const CMesh8* mesh, uint8_t element) {
  // The element check protects the index below: the table has six rows, and 0 or 7 would read
  // outside it.
  if (mesh == nullptr || mesh->frame == 0 || element < 1 || element > 6) return;
  const TTrailRow& row = TrailRows[element - 1];
  // The frame cycles through the row's variants: element 2 gives 330 + 7 % 4 = 333 on frame 7 and
  // 330 again on frame 8. Element 3 has one variant and stays at 334.
  const uint32_t effectNo = row.first + mesh->frame % row.variants;
  PlayAttachedEffect(effectNo, owner->GetPart(TrailPart).operator->(), D3DXVECTOR3(0.0f, 0.0f, 0.0f), row.scale,
                     owner);
}

void PlayLandingReaction(TCharacter* owner, uint16_t frames, float strength, bool withSound) {
  PlayAttachedEffect(LandingEffect, owner->GetBodyNode().get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f), 1.0f, owner);
  ShakeCurrentCamera(1, frames, strength, 0);
  if (withSound) GetSoundManager()->PlaySe(LandingSound, 0, false, true);
}

bool TakeQueuedAttack(TCharacter* owner, THeroStatus* status, const TQueuedAttackRules& rules) {
  TButtonEvent& queue = owner->GetButtonEvent();
  for (;;) {
    const uint16_t input = queue.PopAttackQueue();
    const uint8_t kind = TButtonEvent::KindOf(input);
    const uint8_t grade = TButtonEvent::GradeOf(input);
    // Kind 0 stands for the empty queue and is the only way out without a new state.
    if (kind == 0) return false;
    if (kind == TButtonEvent::DualAttack) {
      // The rule is tested before the payment, so a dual input that is not allowed costs nothing.
      // Dual inputs are handled ahead of the grade check below, so grade 0 reaches the payment
      // too.
      if (rules.classSkill && status->PayClassSkillCost(grade, false)) {
        status->CreateClassSkillState(owner, grade);
        return true;
      }
      continue;
    }
    if (grade == 0) continue;
    if (kind == TButtonEvent::WeaponAttack) {
      TSkillTableRecord skill;
      // The order matters: the lookup fills the skill, the skip rule reads its first motion, and
      // the cost is checked only for a skill that passed both. With skipSkillMotion 12, a skill
      // starting with motion 12 is dropped; with 0, none is skipped.
      if (GetWeaponSocketSkill(&skill, input) &&
          (rules.skipSkillMotion == 0 || skill.motions[0] != rules.skipSkillMotion) &&
          THeroNeutralAttackState::CheckCostMp(skill)) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroComboState(owner, skill)));
        return true;
      }
    } else if (kind == TButtonEvent::RingAttack) {
      TMagicTableRecord magic;
      // The same order as for weapon skills, but the skip rule compares the magic's id.
      if (GetRingSocketMagic(&magic, input) && (rules.skipMagicId == 0 || magic.magicId != rules.skipMagicId) &&
          THeroNeutralAttackState::CheckCostMp(magic)) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroMagicState(owner, magic)));
        return true;
      }
    }
  }
}
