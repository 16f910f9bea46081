// The ailments a hit's row carries onto a field enemy: the roll, the timed
// damages, instant defeat, the hit-point cut, the drain, the steal of the
// thief class and the control that turns the enemy to the hero's side.
#include "Char/TCharacter.h"
#include "Common/GameNumerics.h"
#include "Common/vornString.h"
#include "Enemy/EnemyAilmentStates.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Enemy/EnemyReactionStates.h"
#include "Enemy/MonsterAilments.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Global/GameState.h"
#include "Hit/THit.h"
#include "Interface/TInterfaceManager.h"
#include "Global/ItemServices.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

constexpr uint32_t ChanceUpPassive = 26;
constexpr uint32_t StealUpPassive = 31;
constexpr uint32_t ControlUpPassive = 34;
constexpr uint32_t SlayerClass = 0x10;
constexpr uint32_t ThiefClass = 0x80;
constexpr uint16_t AilmentPart = 7;
constexpr uint32_t InstantDefeatEffect = 389;
constexpr uint32_t SlayEffect = 576;
constexpr uint32_t OwnSlayRow = 225;
constexpr float DrainShare = 0.15f;

THeroStatus& Hero() { return *GetStatusManager()->GetHeroStatus(); }

// The class skill's strength: charge x growth + factor.
float ClassSkillChance() {
  const TClassRecord& current = Hero().GetCurrentClass();
  // A charge of 3 with growth 0.1 and factor 0.2 gives 0.5.
  return static_cast<float>(Hero().GetClassSkillCharge()) * current.skillGrowth + current.skillFactor;
}

}  // namespace

float TEnemyBattleMethod::WithPassive(uint32_t passive, float chance) const {
  // The passive's value is a multiplier, not an addend: a chance of 0.2 with a value of 1.5
  // becomes 0.3. Without the passive the chance comes back unchanged.
  return Hero().HasPassive(passive) ? chance * Hero().GetPassiveValue(passive) : chance;
}

bool TEnemyBattleMethod::Roll(THit& hit, uint8_t kind, float chance) {
  // Kinds 1 to 9 have an entry in AddedEffectOpen at kind - 1, so kind 7 reads entry 6. A zero
  // there refuses the ailment before any roll, and the range test keeps other kinds from indexing
  // the table.
  if (kind >= 1 && kind <= 9 && Data().AddedEffectOpen[kind - 1] == 0) return false;
  return RollAilment(hit.GetLevel(), kind, chance, status.get());
}

bool TEnemyBattleMethod::RollRowAilment(THit& hit, int16_t damage) {
  const THitRecord& row = *hit.record;
  const uint8_t kind = row.ailmentKind;
  const uint32_t level = hit.GetLevel();
  const float chance = WithPassive(ChanceUpPassive, row.ailmentChance);
  const bool training = TrainingFlag != 0;
  // Kinds of MonsterClass 1 cannot be slain by ailments 6 and 7; TakeDamage makes the same
  // exception before it calls Die.
  const bool mortal = Data().MonsterClass != 1;
  const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f), back(0.0f, 0.0f, -1.0f), none(0.0f, 0.0f, 0.0f);
  auto die = [this] {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyDeathState(owner, GetStateReaction())));
    return true;
  };
  switch (kind) {
    case 5:
      if (!training && Roll(hit, kind, chance)) StartKind5(*this, level);
      return false;
    case 2:
      if (!training && Roll(hit, kind, chance)) StartKind2(*this, level);
      return false;
    case 7:
      // Kind 7 has two forms. With attackKind 0 it needs the hero's current class to carry the
      // SlayerClass bit and rolls on the class skill; otherwise it rolls on the row's own chance,
      // already raised by the passive.
      if (training || !mortal) return false;
      if (row.attackKind == 0) {
        // The class bit is tested first, so other classes never roll. A class skill strength of
        // 0.03 is rolled as 0.3.
        if ((Hero().GetCurrentClassBit() & SlayerClass) == 0 || !Roll(hit, kind, ClassSkillChance() * 10.0f)) {
          return false;
        }
        die();
        PlayAtPart(*owner, SlayEffect, AilmentPart, none, forward, 1.0f);
        return true;
      }
      if (!Roll(hit, kind, chance)) return false;
      die();
      PlayAtHit(hit, row.key == OwnSlayRow ? 228 : 247, row.key == OwnSlayRow ? 0.0f : 0.5f);
      return true;
    case 6:
      if (training || !mortal || !Roll(hit, kind, chance)) return false;
      PlayAtPart(*owner, InstantDefeatEffect, AilmentPart, none, back, GetEffectScale());
      return die();
    case 8:
      // The cut also works in training, unlike the other kinds here. It returns false even after a
      // successful roll, so hit points that end at 0 are left to the check at the end of
      // TakeDamage.
      if (Roll(hit, kind, chance)) CutHitPoints(hit, status->Hp);
      return false;
    case 9:
      if (!training && Roll(hit, kind, chance)) {
        status->Drained = 1;
        // The orbs carry a share of this hit's damage, not of the enemy's hit points: 200 damage
        // gives 30.
        SendDrainOrbs(*owner, hit, static_cast<uint32_t>(ScaleTruncated(damage, DrainShare)), 1);
      }
      return false;
    case 10:
      // The result of the steal is ignored because the return value here only tells whether the
      // enemy was given its death state.
      if (!training) TrySteal();
      return false;
    default:
      return false;
  }
}

bool TEnemyBattleMethod::TrySteal() {
  if ((Hero().GetCurrentClassBit() & ThiefClass) == 0) return false;
  const uint32_t serial = status->TrySteal(WithPassive(StealUpPassive, ClassSkillChance()));
  // Serial 0 means that nothing was stolen, and no notice is shown.
  if (serial == 0) return false;
  std::string name;
  const bool pocketed = PocketItem(serial, &name);
  TInterfaceManager* hud = GetInterfaceManager();
  hud->ShowNotice(Common::MakeString("%sを盗んだ", name.c_str()), true);
  // The theft notice comes first either way; this one follows it when the item could not be
  // pocketed. The method still returns true then, since the steal itself succeeded.
  if (!pocketed) hud->ShowNotice("所持品がいっぱいだった", true);
  return true;
}

void TEnemyBattleMethod::TryControl(THit& hit, uint8_t reaction, uint8_t guard) {
  TInterfaceManager* hud = GetInterfaceManager();
  // Control needs an enemy in reaction 0 with hit mask 0, tested before the roll. The chance comes
  // from the monster's data rather than the hit's row, and RollAilment is called directly with
  // kind 0, so the AddedEffectOpen table plays no part.
  if (reaction == 0 && guard == 0 &&
      RollAilment(hit.GetLevel(), 0, WithPassive(ControlUpPassive, Data().ControlChance), status.get())) {
    // This only files the request and its length. BeginFrame starts the side change once the
    // enemy's motion allows it, and leaves the request waiting for NoFlinch kinds.
    status->ControlRequest = 1;
    status->ControlFrames = hit.GetExtraValue();
    hud->ShowNotice("操った", true);
    return;
  }
  hud->ShowNotice("操れなかった", true);
}
