/*
 * Applies a consumable in a single step between two motions. ApplyItem looks the item up by its
 * serial, passes its nonzero values to Heal and Repair, then deletes the item and starts the
 * finishing motion. UpdateLogic hands the hero back once that motion rests on its last frame.
 */
#include "Char/charstate/THeroReturnState.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/EventServices.h"
#include "Global/ItemServices.h"
#include "Sound/TSoundManager.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// An event effect at a body node, dropped at once: it runs on by itself.
void PlayAt(uint32_t effect, CFrame* body, bool follow) {
  const D3DXVECTOR3 offset(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 direction(0.0f, 0.0f, 1.0f);
  PlayEventEffect(effect, nullptr, body, body, follow ? body : nullptr, &offset, &direction, 1.0f,
                                nullptr);
}

void PlaySe(uint32_t id) { GetSoundManager()->PlaySe(id, 0, false, true); }

// A null reference node gives the position in world space, so the positions of two characters can
// be subtracted.
D3DXVECTOR3 WorldPosition(const CFrame& node) {
  D3DXVECTOR3 position(0.0f, 0.0f, 0.0f);
  node.GetPositionRelativeTo(nullptr, position);
  return position;
}

}  // namespace

bool THeroReturnState::UpdateLogic() {
  if (IsAtLastFrame()) ReturnToNeutral();
  return false;
}

void THeroReturnState::Leave() { Queue().ClearAttackQueue(); }

bool THeroReturnState::ApplyItem() {
  // The motion test keeps the item from being applied a second time when motion 124 ends.
  if (StepBodyMotion(false) || CurrentMotion() != UseMotion) return false;
  const TConsumableUse item = ConsumableOf(itemSerial);
  if (item.hitPoints != 0) Heal(item.hitPoints);
  if (item.ringRepair != 0) Repair(EquippedRing, item.ringRepair);
  if (item.weaponRepair != 0) Repair(EquippedWeapon, item.weaponRepair);
  if (item.cure != 0 && owner->HasBattleMethod()) owner->GetBattleMethod().kind5Timer = 0;
  if (item.itemId == ReturnItemId) {
    PlaySe(ReturnSe);
    StartGameEvent("ReturnChange", "");
  }
  // Deleted only now, because the lookup above needs the item still filed under its serial.
  DeleteItemSerial(itemSerial);
  // Started in the same step, so UpdateLogic does not find motion 123 ended and hand over with 124
  // unplayed.
  StartMotion(FinishMotion);
  return false;
}

// Every event character calls out; of them only the monsters on the hero's
// side (those with an ally status) nearer than the reach share the heal: the
// hero and the event figures have none.
void THeroReturnState::Heal(uint16_t points) {
  heroStatus->AddHp(points);
  PlaySe(RecoverySe);
  CFrame* heroBody = owner->GetBodyNode().get();
  PlayAt(HealEffect, heroBody, true);
  const D3DXVECTOR3 heroPosition = WorldPosition(*heroBody);
  TStatusManager* statuses = GetStatusManager();
  for (const auto& [number, character] : GetEventCharacterObjects()) {
    character->PlayVoice(HealVoice);
    CFrame* body = character->GetBodyNode().get();
    const D3DXVECTOR3 apart = WorldPosition(*body) - heroPosition;
    // An ally at exactly 4.0 gets nothing. The status test also guards the lookup on the next
    // line.
    if (D3DXVec3Length(&apart) >= HealReach || !statuses->HasAllyStatus(character->GetId())) continue;
    // The points are not divided: an item of 50 passes 50 to the hero and 50 to each ally in
    // reach.
    statuses->GetAllyStatus(character->GetId())->AddHp(points);
    PlayAt(AllyHealEffect, body, true);
  }
}

void THeroReturnState::Repair(uint32_t kind, uint16_t points) {
  // With nothing equipped there is no sound or effect either, yet ApplyItem still uses the item
  // up.
  if (!IsEquipped(kind, 0)) return;
  PlaySe(RecoverySe);
  AddEquippedDurability(kind, 0, points);
  PlayAt(RepairEffect, owner->GetBodyNode().get(), false);
}
