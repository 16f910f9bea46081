/*
 * Starts further effects on chosen frames of a running one. The constructor loads a table from
 * frame to effect ids, and the shared Apply walks the ids of the present frame, calling the
 * virtual Spawn to create each effect and then handing it to the manager. The derived keys differ
 * only in which method of the effect their Spawn calls.
 */
#include "effect/vornSpawnKeys.h"

#include "effect/vornEffect.h"
#include "effect/vornEffectManager.h"

namespace vornEffect {

using vornSDK::VTL::smart_ptr;

CSpawnEffectKey::CSpawnEffectKey(vornSDK::Common::IByteStream& stream) : m_spawnTable(new SpawnTable) {
  CKeyRowReader row(stream);
  row.Skip(3);
  // Each entry holds at least its own u16 count.
  const uint16_t count = row.ReadKeyCount(2);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    const uint16_t ids = row.ReadKeyCount(4);
    // Entries that repeat a frame add to the same list, so their ids are spawned together in
    // stream order.
    std::vector<uint32_t>& list = (*m_spawnTable)[frame];
    for (uint16_t k = 0; k < ids; ++k) list.push_back(row.ReadU32());
  }
}

void CSpawnEffectKey::Apply(CEffect& effect) {
  const SpawnTable& table = *m_spawnTable;
  auto it = table.find(effect.GetFrame());
  if (it == table.end()) return;
  for (uint32_t id : it->second) {
    smart_ptr<CEffect> spawned = Spawn(effect, id);
    // A failed spawn ends the loop with an exception; effects from earlier ids have already been
    // added to the manager.
    if (!spawned) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
    CEffectManager* manager = CEffect::ManagerOf(effect);
    if (manager == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
    manager->AddEffect(spawned);
  }
}

smart_ptr<CEffect> CAddEffectKey::Spawn(CEffect& effect, uint32_t id) { return effect.AddEffect(id); }
smart_ptr<CEffect> CAddChildEffectKey::Spawn(CEffect& effect, uint32_t id) { return effect.AddChildEffect(id); }
smart_ptr<CEffect> CAddBrotherEffectKey::Spawn(CEffect& effect, uint32_t id) {
  return effect.AddBrotherEffect(id);
}

smart_ptr<CEffectKey> CAddEffectKey::Clone() { return MakeKey<CAddEffectKey>(*this); }
smart_ptr<CEffectKey> CAddChildEffectKey::Clone() { return MakeKey<CAddChildEffectKey>(*this); }
smart_ptr<CEffectKey> CAddBrotherEffectKey::Clone() { return MakeKey<CAddBrotherEffectKey>(*this); }

}  // namespace vornEffect
