/*
 * Chooses a barrel's item by chance and sets it on the ground. The two steps are separate: the
 * draw returns only an id, and the caller hands that id to the drop.
 */
#include "Event/niseScript/BarrelDrop.h"

#include <algorithm>

#include "Common/vornRandom.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Item/TItemManager.h"
#include "Map/TMapCollision.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornFrame.h"

namespace {

constexpr uint32_t RareBarrelItem = 8006;
constexpr float DropRadius = 0.5f;

}  // namespace

uint32_t DrawBarrelItem(const TFieldRecord& field) {
  vornSDK::Common::CRandom& random = vornSDK::Common::GetRandom();
  if (random.Next() % 100 == 0) return RareBarrelItem;
  // The barrel weights are running sums: kind 1, kind 2, the whole range.
  const float roll = static_cast<float>(random.Next() * (1.0 / 4294967296.0) * field.weightsC[2]);
  uint16_t kind = 0;
  // With running sums 30, 50 and 100, a roll of 20 is kind 1, 40 is kind 2, and 50 or more yields
  // nothing.
  if (roll < field.weightsC[0]) {
    kind = 1;
  } else if (roll < field.weightsC[1]) {
    kind = 2;
  } else {
    return 0;
  }
  THeroStatus* hero = GetStatusManager()->GetHeroStatus();
  // A level 30 hero on floor 12 draws from the rows for level 12.
  const uint32_t level = std::min(hero->GetLevel(), field.GetFloor());
  const bool extraClass = hero->IsExtraClass();
  struct Candidate {
    uint32_t itemId;
    uint32_t runningTotal;
  };
  std::vector<Candidate> candidates;
  uint32_t total = 0;
  for (const TTreasureRecord& row : *GetFieldManager()->GetTreasureList()) {
    if (row.kind != kind || row.lowestLevel > level || level > row.highestLevel || row.barrelFlag == 0) continue;
    if (row.extraClassFlag != 0 && !extraClass) continue;
    total += row.weight;
    candidates.push_back({row.itemId, total});
  }
  // No row matched, or all weights are zero; the remainder below needs a total above zero.
  if (total == 0) return 0;
  const uint32_t pick = random.Next() % total;
  for (const Candidate& candidate : candidates) {
    // Weights 5, 3 and 2 give totals 5, 8 and 10, so a pick of 7 takes the second row. A row of
    // weight 0 never wins, as its total does not exceed the one before.
    if (candidate.runningTotal > pick) return candidate.itemId;
  }
  return 0;
}

void DropBarrelItem(TFieldObjectManager& objects, const vornSDK::DX8::CFrame& barrel, uint32_t itemId) {
  const vornSDK::VTL::smart_ptr<TItem> item = GetItemManager()->CreateItem(itemId);
  TCollisionQuery query{};
  query.position = D3DXVECTOR3(barrel.localMatrix._41, barrel.localMatrix._42, barrel.localMatrix._43);
  query.move = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
  query.radius = DropRadius;
  GetCurrentBodyCollision()->Collide(query);
  D3DXVECTOR3 at = query.position + query.move;
  // The query moves a sphere's centre, so its radius is taken off to reach the ground: a centre at
  // y 3.5 puts the item at 3.0.
  at.y -= DropRadius;
  objects.DropItem(item->serial, at, query.floorNormal);
}
