/*
 * Supplies effect keys and a factory for tests. The factory turns the test row names into spawning
 * or counting keys and passes other rows on to the library's factory. An applied spawning key
 * starts an effect, logs it and hands it to the manager of the effect it runs on; a counting key
 * adds up its calls and logs the frames. The logs are static lists shared by the keys of a class,
 * so they keep growing across tests until ResetTestKeys empties them.
 */
#include "test_keys.h"

#include "effect/vornEffectManager.h"

namespace effects_test {

using namespace vornEffect;
using vornSDK::VTL::smart_ptr;

CTestSpawnKey::CTestSpawnKey(vornSDK::Common::IByteStream& stream, SpawnKind kind) : m_kind(kind) {
  CKeyRowReader row(stream);
  row.Skip(3);
  m_ids = ReadKeyedTable<int32_t>(row, 4, [](CKeyRowReader& r) { return r.ReadI32(); });
}

void CTestSpawnKey::Apply(CEffect& effect) {
  const int32_t* id = m_ids.Find(effect.GetFrame());
  // A frame without a record spawns nothing.
  if (id == nullptr) return;
  const uint32_t definition = static_cast<uint32_t>(*id);
  CEffect::EffectPtr spawned = m_kind == SpawnKind::Independent ? effect.AddEffect(definition)
                               : m_kind == SpawnKind::Child     ? effect.AddChildEffect(definition)
                                                                : effect.AddBrotherEffect(definition);
  Spawned().push_back(spawned);
  CEffect::ManagerOf(effect)->AddEffect(spawned);
}

// The copy takes over the kind and the whole table, so a clone spawns the same ids on the same
// frames.
smart_ptr<CEffectKey> CTestSpawnKey::Clone() { return MakeKey<CTestSpawnKey>(*this); }

std::vector<CEffect::EffectPtr>& CTestSpawnKey::Spawned() {
  static std::vector<CEffect::EffectPtr> spawned;
  return spawned;
}

CTestCountKey::CTestCountKey(vornSDK::Common::IByteStream& stream) { CKeyRowReader(stream).Skip(5); }

void CTestCountKey::Apply(CEffect& effect) {
  ++count;
  AppliedFrames().push_back(effect.GetFrame());
}

smart_ptr<CEffectKey> CTestCountKey::Clone() {
  // The clone starts with a count of 0 instead of taking over this key's. The default constructor
  // is private, so the object is made here with new and not through MakeKey.
  auto* clone = new CTestCountKey();
  // The list does not own the clones; an entry may be used only while the smart pointer returned
  // below, or a copy of it, keeps the clone alive.
  Clones().push_back(clone);
  return smart_ptr<CEffectKey>(clone);
}

std::vector<uint16_t>& CTestCountKey::AppliedFrames() {
  static std::vector<uint16_t> frames;
  return frames;
}

std::vector<CTestCountKey*>& CTestCountKey::Clones() {
  static std::vector<CTestCountKey*> clones;
  return clones;
}

bool CTestKeyFactory::CreateKey(EffectKeyList& keys, vornSDK::Common::IByteStream& stream,
                                const std::string& rowName, uint16_t frameCount) {
  if (rowName == "TestAddEffect") {
    keys.push_back(MakeKey<CTestSpawnKey>(stream, SpawnKind::Independent));
  } else if (rowName == "TestAddChild") {
    keys.push_back(MakeKey<CTestSpawnKey>(stream, SpawnKind::Child));
  } else if (rowName == "TestAddBrother") {
    keys.push_back(MakeKey<CTestSpawnKey>(stream, SpawnKind::Brother));
  } else if (rowName == "TestCount" || (m_takeMove && rowName == "Move")) {
    keys.push_back(MakeKey<CTestCountKey>(stream));
  } else {
    // "Move" also ends up here unless the factory was told to take it over.
    return CEffectKeyFactory::CreateKey(keys, stream, rowName, frameCount);
  }
  return true;
}

vorn_tools::MtaRow MakeSpawnRow(const std::string& keyword, std::vector<std::pair<uint16_t, int32_t>> ids) {
  std::vector<vorn_tools::EffectRecord> records;
  for (const auto& [frame, id] : ids) records.push_back({frame, {vorn_tools::MtaElement(id)}});
  return vorn_tools::MakeKeyRow(keyword, {vorn_tools::MtaInt32}, records);
}

// The row carries no records, since a counting key is active on every frame and looks none up.
vorn_tools::MtaRow MakeCountRow(const std::string& keyword) {
  return vorn_tools::MtaRow{keyword, false, {vorn_tools::MtaFloat}, {}};
}

void ResetTestKeys() {
  CTestSpawnKey::Spawned().clear();
  CTestCountKey::AppliedFrames().clear();
  CTestCountKey::Clones().clear();
}

}  // namespace effects_test
