// Keys that start other effects at given frames: an independent effect where
// the spawning effect stands ("AddEffect", "AddSceneEffect"), a child that
// hangs under it ("AddChildEffect") and a sibling beside it
// ("AddBrotherEffect"). Every entry lists definition ids; a frame named twice
// starts the ids of both entries, in file order.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"

namespace vornEffect {

class CSpawnEffectKey : public CEffectKey {
 public:
  using SpawnTable = std::map<uint16_t, std::vector<uint32_t>>;

  void Apply(CEffect& effect) override;
  bool IsActiveAt(uint16_t frame) override { return m_spawnTable->count(frame) != 0; }
  const SpawnTable& GetSpawnTable() const { return *m_spawnTable; }

 protected:
  explicit CSpawnEffectKey(vornSDK::Common::IByteStream& stream);
  CSpawnEffectKey(const CSpawnEffectKey&) = default;
  // A started effect of the definition, placed as the key's class places it.
  virtual vornSDK::VTL::smart_ptr<CEffect> Spawn(CEffect& effect, uint32_t id) = 0;

 private:
  vornSDK::VTL::smart_ptr<SpawnTable> m_spawnTable;
};

class CAddEffectKey : public CSpawnEffectKey {
 public:
  explicit CAddEffectKey(vornSDK::Common::IByteStream& stream) : CSpawnEffectKey(stream) {}
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;

 protected:
  vornSDK::VTL::smart_ptr<CEffect> Spawn(CEffect& effect, uint32_t id) override;
};

class CAddChildEffectKey : public CSpawnEffectKey {
 public:
  explicit CAddChildEffectKey(vornSDK::Common::IByteStream& stream) : CSpawnEffectKey(stream) {}
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;

 protected:
  vornSDK::VTL::smart_ptr<CEffect> Spawn(CEffect& effect, uint32_t id) override;
};

class CAddBrotherEffectKey : public CSpawnEffectKey {
 public:
  explicit CAddBrotherEffectKey(vornSDK::Common::IByteStream& stream) : CSpawnEffectKey(stream) {}
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;

 protected:
  vornSDK::VTL::smart_ptr<CEffect> Spawn(CEffect& effect, uint32_t id) override;
};

}  // namespace vornEffect
