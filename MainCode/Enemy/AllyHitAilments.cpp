/*
 * Applies a hit's ailment to an ally in two steps, then runs the timed ones each frame. The
 * record's kind picks the effect, and Roll decides whether it takes hold, except for the drain.
 * Deaths and flinches are carried out by changing the owner's state.
 */
#include "Enemy/AllyHitAilments.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Enemy/AllyStates.h"
#include "Enemy/MonsterAilments.h"
#include "Global/GameState.h"
#include "Hit/THit.h"
#include "Status/TMonsterData.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr uint16_t AilmentPart = 7;
constexpr uint32_t InstantDefeatEffect = 389;
constexpr uint32_t OwnSlayRow = 225;
constexpr int DrainOrbs = 5;

bool Roll(TCharStatus& status, const TMonsterData& data, THit& hit, uint8_t kind) {
  // Kinds 1 to 9 need their entry in the monster's data open, stored from index 0: kind 7 reads
  // entry 6. A closed entry refuses without a roll.
  if (kind >= 1 && kind <= 9 && data.AddedEffectOpen[kind - 1] == 0) return false;
  return TBattleMethod::RollAilment(hit.GetLevel(), kind, hit.record->ailmentChance, &status);
}

bool Die(TBattleMethod& method) {
  TCharacter* owner = method.GetOwner();
  owner->ChangeState(smart_ptr<TCharState>(new TAllyDeathState(owner, method.GetStateReaction())));
  return true;
}

}  // namespace

bool StartAllyAilmentState(TBattleMethod& method, TCharStatus& status, const TMonsterData& data, THit& hit,
                           bool& frozen) {
  const uint8_t kind = hit.record->ailmentKind;
  // The kind is tested before the roll, so other kinds use up no roll here and are left to
  // ApplyAllyRowAilments. `frozen` is written only for kind 3.
  if ((kind != 1 && kind != 3) || !Roll(status, data, hit, kind)) return false;
  TCharacter* owner = method.GetOwner();
  if (kind == 1) {
    owner->ChangeState(smart_ptr<TCharState>(new TAllyAilment1State(owner)));
  } else {
    owner->ChangeState(smart_ptr<TCharState>(new TAllyAilment3State(owner)));
    frozen = true;
  }
  return true;
}

bool ApplyAllyRowAilments(TBattleMethod& method, TCharStatus& status, int32_t& hp, const TMonsterData& data, THit& hit,
                          int16_t damage) {
  const uint8_t kind = hit.record->ailmentKind;
  TCharacter& owner = *method.GetOwner();
  const D3DXVECTOR3 none(0.0f, 0.0f, 0.0f), back(0.0f, 0.0f, -1.0f);
  bool slain = false;
  switch (kind) {
    case 5:
      if (Roll(status, data, hit, kind)) StartKind5(method, hit.GetLevel());
      break;
    case 2:
      if (Roll(status, data, hit, kind)) StartKind2(method, hit.GetLevel());
      break;
    case 7:
      if (Roll(status, data, hit, kind)) {
        slain = Die(method);
        // The one row with this key plays its own effect at offset 0; other rows of kind 7 play
        // the common one.
        const bool own = hit.record->key == OwnSlayRow;
        PlayAtHit(hit, own ? 228 : 247, own ? 0.0f : 0.5f);
      }
      break;
    case 6:
      if (Roll(status, data, hit, kind)) {
        PlayAtPart(owner, InstantDefeatEffect, AilmentPart, none, back, method.GetEffectScale());
        slain = Die(method);
      }
      break;
    case 8:
      // Cutting the hit points does not count as slain here; the result stays false.
      if (Roll(status, data, hit, kind)) CutHitPoints(hit, hp);
      break;
    default:
      break;
  }
  // The drain needs only its open entry. The division drops the remainder: 123 damage gives five
  // orbs of 24, and damage below 5 gives orbs of 0.
  if (kind == 9 && data.AddedEffectOpen[8] != 0) {
    SendDrainOrbs(owner, hit, static_cast<uint32_t>(damage / DrainOrbs), DrainOrbs);
  }
  return slain;
}

void UpdateAllyAilments(TBattleMethod& method, TCharStatus& status, const int32_t& hp, const TMonsterData& data) {
  if (GameOverFlag != 0) return;
  TCharacter* owner = method.GetOwner();
  switch (RunTimedAilments(method, status, hp, data, true)) {
    case TAilmentTick::Died:
      owner->ChangeState(smart_ptr<TCharState>(new TAllyDeathState(owner, 1)));
      break;
    case TAilmentTick::Flinch:
      // A tick during another hit reaction leaves that state running instead of replacing it with
      // a flinch.
      if (method.GetStateReaction() == 0) {
        owner->ChangeState(smart_ptr<TCharState>(new TAllyDamageState(owner, 1, 1.0f, 0)));
      }
      break;
    case TAilmentTick::None:
      break;
  }
}
