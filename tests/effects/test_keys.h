// Keys a game would add through its own factory: spawning by id and a counter
// of the frames a key was applied on; the factory also takes over "Move".
#pragma once

#include <cstdint>
#include <vector>

#include "effect/vornEffect.h"
#include "effect/vornEffectKey.h"
#include "effect/vornEffectKeyFactory.h"
#include "formats/effect_mta_writer.h"

namespace effects_test {

enum class SpawnKind { Independent, Child, Brother };

// "TestAddEffect", "TestAddChild", "TestAddBrother": one int32 column, the id.
class CTestSpawnKey : public vornEffect::CEffectKey {
 public:
  CTestSpawnKey(vornSDK::Common::IByteStream& stream, SpawnKind kind);
  void Apply(vornEffect::CEffect& effect) override;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_ids.Has(frame); }

  // The effects spawned by every key of this class, in order.
  static std::vector<vornEffect::CEffect::EffectPtr>& Spawned();

 private:
  SpawnKind m_kind;
  vornEffect::KeyedTable<int32_t> m_ids;
};

// "TestCount" (and "Move" through the test factory): active on every frame;
// counts its applications (state of the clone) and logs the frames.
class CTestCountKey : public vornEffect::CEffectKey {
 public:
  explicit CTestCountKey(vornSDK::Common::IByteStream& stream);
  void Apply(vornEffect::CEffect& effect) override;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

  uint32_t count = 0;
  static std::vector<uint16_t>& AppliedFrames();
  static std::vector<CTestCountKey*>& Clones();

 private:
  CTestCountKey() = default;
};

class CTestKeyFactory : public vornEffect::CEffectKeyFactory {
 public:
  // takeMove: "Move" rows become counters, as a game factory may take over
  // library keywords.
  explicit CTestKeyFactory(bool takeMove) : m_takeMove(takeMove) {}
  bool CreateKey(vornEffect::EffectKeyList& keys, vornSDK::Common::IByteStream& stream, const std::string& rowName,
                 uint16_t frameCount) override;

 private:
  bool m_takeMove;
};

vorn_tools::MtaRow MakeSpawnRow(const std::string& keyword, std::vector<std::pair<uint16_t, int32_t>> ids);
vorn_tools::MtaRow MakeCountRow(const std::string& keyword = "TestCount");
void ResetTestKeys();

}  // namespace effects_test
