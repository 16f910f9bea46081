#include "Char/charstate/THeroNeutralAttackState.h"

#include <algorithm>

#include "Char/TMagicTableRecord.h"
#include "Char/TSkillTableRecord.h"
#include "Common/GameNumerics.h"
#include "Common/vornException.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

bool Pay(uint32_t kind, int64_t cost, long lineWhenMissing) {
  const VTL::smart_ptr<TItem> item = GetItemManager()->GetEquipped(kind, 0);
  if (!item) throw Common::CException("THeroNeutralAttackState::CheckCostMp", __FILE__, lineWhenMissing);
  if (static_cast<int64_t>(item->GetDurability()) < cost) return false;
  item->AddDurability(static_cast<int32_t>(-std::min<int64_t>(cost, INT32_MAX)));
  return true;
}

}  // namespace

THeroNeutralAttackState::THeroNeutralAttackState(TCharacter* owner, uint32_t startingMotion)
    : THeroOneMotionState(owner, startingMotion, "THeroNeutralAttackState") {}

bool THeroNeutralAttackState::CheckCostMp(const TMagicTableRecord& magic) {
  // The record's cost is unsigned: a huge one cannot turn into a gain.
  int64_t cost = magic.cost;
  const THeroStatus* hero = GetStatusManager()->GetHeroStatus();
  if (hero->HasPassive(RingCostPassive)) {
    cost = ScaleTruncated(static_cast<int32_t>(std::min<int64_t>(cost, INT32_MAX)),
                          hero->GetPassiveValue(RingCostPassive));
  }
  return Pay(TItem::KindRing, cost, NoRingLine);
}

bool THeroNeutralAttackState::CheckCostMp(const TSkillTableRecord& skill) {
  return Pay(TItem::KindWeapon, skill.cost, NoWeaponLine);
}
