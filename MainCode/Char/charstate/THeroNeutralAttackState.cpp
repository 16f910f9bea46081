/*
 * Runs the hero's chain of weapon and ring swings, one motion at a time. At the last frame of a
 * chain motion, ContinueChain looks up the row for that motion and weapon group, pops one queued
 * input and starts a follow-up swing, a skill, a magic or the fallback motion. Finishing swings
 * lead into a recovery, which a queued charged or dual input can replace, and otherwise to
 * neutral. Costs and wear are taken from the durability of the worn weapon or ring.
 * OnAttackConnected and UpdateMotion together hold the motion still for some frames after a hit.
 */
#include "Char/charstate/THeroNeutralAttackState.h"

#include <algorithm>
#include <optional>

#include "Char/SocketRecords.h"
#include "Char/TCharacter.h"
#include "Char/TMagicTableRecord.h"
#include "Char/TSkillTableRecord.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/charstate/THeroComboState.h"
#include "Char/charstate/THeroMagicState.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/GameNumerics.h"
#include "Common/vornException.h"
#include "Global/ItemServices.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

// Takes the whole cost or nothing: a durability of 10 pays a cost of 10, while 11 is refused
// without wear. An empty slot throws, so callers need the item equipped. The 64-bit cost keeps
// large unsigned values positive in the comparison.
bool Pay(uint32_t kind, int64_t cost, long lineWhenMissing) {
  if (!IsEquipped(kind, 0)) throw Common::CException("THeroNeutralAttackState::CheckCostMp", __FILE__, lineWhenMissing);
  if (static_cast<int64_t>(WornDurability(kind)) < cost) return false;
  WearWorn(kind, static_cast<int32_t>(-std::min<int64_t>(cost, INT32_MAX)));
  return true;
}

// The weapon groups of the chain.
enum class Group { Blade, Light, Heavy, Staff, None };

// Each mask gathers several kind bits: 0x8 falls under 0xc and is Light, 0x20 falls under 0x120
// and is Heavy. A kind of 0 matches no mask and gives None.
Group GroupOf(uint16_t weaponKind) {
  if (weaponKind & 0x13) return Group::Blade;
  if (weaponKind & 0xc) return Group::Light;
  if (weaponKind & 0x120) return Group::Heavy;
  if (weaponKind & 0xc0) return Group::Staff;
  return Group::None;
}

// A row of the chain: the motion with no usable input, the weapon follow-up
// (0: a weapon input counts as none), and the ring follow-up: a ring swing,
// or an element magic of the casting kind.
struct TChainRow {
  uint32_t fallback;
  uint32_t weaponFollowUp;
  uint32_t ringSwing;
  uint32_t elementMagicKind;
};

// Empty where the chain ends at once (130 outside the light group, 27 with a
// weapon in no group) and for motions that are no chain motions.
std::optional<TChainRow> ChainRowOf(uint32_t motion, Group group) {
  switch (motion) {
    case 23:
      // A Blade that gets a weapon press each time runs 23, 25, 27, 29; a Light weapon runs 23,
      // 130, 27, 131.
      return TChainRow{24, group == Group::Light ? 130u : 25u, 44, 0};
    case 134:
      return TChainRow{24, 25, 44, 0};
    case 25:
      return TChainRow{26, 27, 45, 0};
    case 130:
      if (group != Group::Light) return std::nullopt;
      return TChainRow{26, 27, 45, 0};
    case 27: {
      static constexpr uint32_t Follow[] = {29, 131, 126, 132};
      // Follow is indexed by the order of the Group values and has no entry for None, so None must
      // leave before the lookup.
      if (group == Group::None) return std::nullopt;
      return TChainRow{125, Follow[static_cast<int>(group)], 0, 6};
    }
    case 36: {
      // Heavy weapons and None get 0 here, so a weapon press leads to fallback 133.
      const uint32_t follow = group == Group::Light ? 129 : group == Group::Blade || group == Group::Staff ? 31 : 0;
      return TChainRow{133, follow, 38, 0};
    }
    case 38:
    case 45: {
      // This table has an entry for None as well, so no group has to be turned away first.
      static constexpr uint32_t Follow[] = {33, 128, 0, 127, 0};
      return TChainRow{40, Follow[static_cast<int>(group)], 0, 5};
    }
    default:
      return std::nullopt;
  }
}

bool IsChainMotion(uint32_t motion) {
  return motion == 23 || motion == 134 || motion == 25 || motion == 130 || motion == 27 || motion == 36 ||
         motion == 38 || motion == 45;
}

// A finishing swing's recovery; 0 for any other motion.
uint32_t RecoveryAfter(uint32_t motion) {
  switch (motion) {
    case 29:
      return 30;
    case 126:
      return 28;
    case 31:
    case 129:
    case 127:
      return 32;
    case 131:
    case 132:
    case 33:
    case 128:
      return 34;
    default:
      return 0;
  }
}

bool IsRecovery(uint32_t motion) {
  return motion == 24 || motion == 26 || motion == 28 || motion == 30 || motion == 32 || motion == 34 ||
         motion == 40 || motion == 133;
}

constexpr uint32_t RingSwingStart = 35;
constexpr uint32_t RingSwingFollow = 44;
constexpr uint32_t RingSwingHold = 36;
constexpr uint32_t LongRecovery = 125;

// The element magics of elements 1 to 5; any other element casts 7501.
uint32_t ElementMagicId(uint8_t element) { return element >= 1 && element <= 5 ? 7001 + (element - 1) * 100 : 7501; }

}  // namespace

THeroNeutralAttackState::THeroNeutralAttackState(TCharacter* owner, uint32_t startingMotion)
    : THeroState(owner), startingMotion(startingMotion) {}

bool THeroNeutralAttackState::CheckCostMp(const TMagicTableRecord& magic) {
  // The record's cost is unsigned: a huge one cannot turn into a gain.
  int64_t cost = magic.cost;
  const THeroStatus* hero = GetStatusManager()->GetHeroStatus();
  if (hero->HasPassive(RingCostPassive)) {
    // The cost is capped before scaling because the scaling takes a signed 32-bit value.
    cost = ScaleTruncated(static_cast<int32_t>(std::min<int64_t>(cost, INT32_MAX)),
                          hero->GetPassiveValue(RingCostPassive));
  }
  return Pay(EquippedRing, cost, NoRingLine);
}

bool THeroNeutralAttackState::CheckCostMp(const TSkillTableRecord& skill) {
  return Pay(EquippedWeapon, skill.cost, NoWeaponLine);
}

bool THeroNeutralAttackState::CheckCostMp(uint16_t weaponCost) { return Pay(EquippedWeapon, weaponCost, NoWeaponLine); }

void THeroNeutralAttackState::Enter() {
  TurnToAttackTarget(owner);
  StartMotion(startingMotion);
}

void THeroNeutralAttackState::OnAttackConnected(uint32_t frames) {
  // Only the low 16 bits count, so a value of 0x10000 starts no hold. A further hit during a hold
  // replaces the frames left instead of adding to them.
  if (static_cast<uint16_t>(frames) == 0) return;
  hitStopFrames = static_cast<uint16_t>(frames);
  owner->SetKeyFlag(0);
}

bool THeroNeutralAttackState::TakeQueuedAttack(uint32_t fallback) {
  // The leading :: reaches the shared function; without it the name would find this method. After
  // a true result the state may already be replaced, so callers do nothing more with it.
  if (::TakeQueuedAttack(owner, heroStatus)) return true;
  if (fallback != 0) StartMotion(fallback);
  return false;
}

bool THeroNeutralAttackState::UpdateLogic() {
  Queue().AddAttackQueue();
  const uint16_t weaponKind = WornWeaponKind();
  const uint32_t motion = CurrentMotion();
  if (!IsAtLastFrame()) {
    // A charged or dual input cuts a recovery short (the long one only at
    // its end).
    if (IsRecovery(motion)) TakeQueuedAttack(0);
    return false;
  }
  if (IsChainMotion(motion)) {
    ContinueChain(motion, weaponKind);
  } else if (const uint32_t recovery = RecoveryAfter(motion); recovery != 0) {
    ClearHits();
    // The recovery starts only if no queued attack takes over.
    TakeQueuedAttack(recovery);
  } else if (IsRecovery(motion) || motion == LongRecovery) {
    if (!TakeQueuedAttack(0)) BackToNeutral();
  } else {
    BackToNeutral();
  }
  return false;
}

void THeroNeutralAttackState::ContinueChain(uint32_t motion, uint16_t weaponKind) {
  const std::optional<TChainRow> row = ChainRowOf(motion, GroupOf(weaponKind));
  // Left before the pop, so a waiting press is still in the queue for the next state.
  if (!row) {
    BackToNeutral();
    return;
  }
  ClearHits();
  // One input is used up per link of the chain, even if it cannot be paid for or has no follow-up
  // and the fallback plays.
  const uint16_t input = Queue().PopAttackQueue();
  const uint8_t grade = TButtonEvent::GradeOf(input);
  switch (TButtonEvent::KindOf(input)) {
    case TButtonEvent::DualAttack:
      if (heroStatus->PayClassSkillCost(grade, false)) {
        heroStatus->CreateClassSkillState(owner, grade);
        return;
      }
      break;
    case TButtonEvent::WeaponAttack: {
      // Tested before the socket skill, so in a row without a weapon follow-up a charged press
      // starts no skill either.
      if (row->weaponFollowUp == 0) break;
      TSkillTableRecord skill;
      // The payment comes last, so nothing is taken unless the socket gives a skill. If any test
      // fails, the press still counts as a plain swing.
      if (grade != 0 && GetWeaponSocketSkill(&skill, input) && CheckCostMp(skill)) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroComboState(owner, skill)));
        return;
      }
      TurnToAttackTarget(owner);
      WearWorn(EquippedWeapon, -SwingWear);
      StartMotion(row->weaponFollowUp);
      return;
    }
    case TButtonEvent::RingAttack: {
      TMagicTableRecord magic;
      if (grade != 0 && GetRingSocketMagic(&magic, input) && CheckCostMp(magic)) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroMagicState(owner, magic)));
        return;
      }
      if (row->ringSwing == 0) {
        StartElementMagic(row->elementMagicKind);
        return;
      }
      // The element is chosen before the swing starts because UpdateMovement draws the trail from
      // it.
      heroStatus->ChooseAttackElement();
      WearWorn(EquippedRing, -SwingWear);
      TurnToAttackTarget(owner);
      StartMotion(row->ringSwing);
      return;
    }
    default:
      break;
  }
  StartMotion(row->fallback);
}

void THeroNeutralAttackState::StartElementMagic(uint32_t castingKind) {
  heroStatus->ChooseAttackElement();
  const uint32_t magicId = ElementMagicId(heroStatus->GetAttackElement());
  TMagicTableRecord magic;
  magic.magicId = magicId;
  GetMagicRecord(&magic, magicId);
  // Set after the lookup, so that the chain's casting kind replaces the one in the record.
  magic.castingKind = castingKind;
  // Paid without a check: the ring keeps at least 0.
  WearWorn(EquippedRing, -static_cast<int32_t>(std::min<uint32_t>(magic.cost, INT32_MAX)));
  owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroMagicState(owner, magic)));
}

bool THeroNeutralAttackState::UpdateMovement() {
  const uint32_t motion = CurrentMotion();
  if (motion == RingSwingStart || motion == RingSwingFollow || motion == 38 || motion == 45) {
    PlayElementTrail(owner, *bodyMesh, heroStatus->GetAttackElement());
  }
  return ApplyHeroGravity();
}

bool THeroNeutralAttackState::UpdateMotion() {
  if (hitStopFrames != 0) {
    // With 3 frames to hold, three calls leave the motion unstepped and the third sets the key
    // flag again; the fourth steps as usual. Only x and z are cleared, so vertical movement goes
    // on during the hold.
    if (owner->GetKeyFlag() == 0) {
      displacement->x = 0.0f;
      displacement->z = 0.0f;
      if (--hitStopFrames == 0) owner->SetKeyFlag(1);
      return false;
    }
    // The flag was set again while frames were still left: the motion steps once in this call, and
    // the hold resumes with the next.
    owner->SetKeyFlag(0);
  }
  StepBodyMotion(false);
  const uint32_t motion = CurrentMotion();
  // UpdateLogic has no rule for 35 or 44 and would go to neutral at their last frame, so the
  // change to 36 has to come first. Motion 36 is a chain motion and can take the next input.
  if ((motion == RingSwingStart || motion == RingSwingFollow) && IsAtLastFrame()) {
    ClearHits();
    StartMotion(RingSwingHold);
  }
  return false;
}
