/*
 * Writes effect tables to memory, loads them into a manager and plays the effects under a root
 * frame, so the tests need no effect files on disk. Load has to come before Play, which creates
 * effects by the ids of the loaded definitions. The effect pool is shared by the whole process, so
 * it is emptied when a world is built and again when it is torn down.
 */
#include "effect_fixture.h"

namespace effects_test {

using namespace vornEffect;
using namespace vorn_tools;

D3DXMATRIX IdentityMatrix() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

EffectTable NullTable(uint32_t id, uint16_t frameCount, std::vector<MtaRow> rows, const std::string& scale) {
  EffectTable table{id, "fx" + std::to_string(id), frameCount, {}};
  std::vector<std::pair<uint16_t, std::string>> parameters{{0, "null"}};
  if (!scale.empty()) parameters.emplace_back(1, scale);
  // The object name row comes first, so the caller's rows start at index 1.
  table.rows.push_back(MakeObjectNameRow(parameters));
  for (MtaRow& row : rows) table.rows.push_back(std::move(row));
  return table;
}

EffectWorld::EffectWorld() : root(vornSDK::DX8::CreateFrame("root", IdentityMatrix())) { ClearEffectPool(); }

EffectWorld::~EffectWorld() {
  // Runs while root and manager still exist, and comes before the pool is emptied.
  manager.FinishAll();
  ClearEffectPool();
}

void EffectWorld::Load(const std::vector<EffectTable>& tables, CEffectKeyFactory* factory) {
  // Must precede the load, which turns the rows into keys.
  if (factory != nullptr) manager.SetKeyFactory(factory);
  const MtaImage image = WriteEffectMta(tables);
  vornSDK::Common::CMemoryStream stream = vorn_test::MemoryStreamOf(image.bytes);
  manager.Load(stream);
}

CEffect::EffectPtr EffectWorld::Play(uint32_t id, const D3DXMATRIX& placement, float scale,
                                     vornSDK::DX8::CFrame* attach) {
  CEffect prototype;
  return manager.AddEffect(prototype.Create(id, root.get(), attach, nullptr, nullptr, &placement, scale));
}

std::vector<Observation> EffectWorld::Run(const CEffect::EffectPtr& effect, int frames) {
  std::vector<Observation> out;
  for (int i = 0; i < frames; ++i) {
    manager.Update();
    out.push_back(Observation{PositionOf(*effect), *CEffect::MoveVectorOf(*effect)});
  }
  return out;
}

D3DXVECTOR3 PositionOf(CEffect& effect) {
  const D3DXMATRIX& m = effect.GetFrameObject()->localMatrix;
  return D3DXVECTOR3(m._41, m._42, m._43);
}

}  // namespace effects_test
