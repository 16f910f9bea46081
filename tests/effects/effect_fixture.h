// A root frame, a manager loaded from a written effect file, and helpers that
// play an effect and record its frame position and move vector per update.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectManager.h"
#include "formats/effect_mta_writer.h"
#include "support/memory_stream.h"

namespace effects_test {

D3DXMATRIX IdentityMatrix();
// A "null" definition table (no model) with the given rows.
vorn_tools::EffectTable NullTable(uint32_t id, uint16_t frameCount, std::vector<vorn_tools::MtaRow> rows,
                                  const std::string& scale = std::string());

struct Observation {
  D3DXVECTOR3 position;  // the effect frame's local translation after the update
  D3DXVECTOR3 moveVector;
};

class EffectWorld {
 public:
  EffectWorld();
  ~EffectWorld();

  // Loads the tables into the manager (a derived factory first when given).
  void Load(const std::vector<vorn_tools::EffectTable>& tables, vornEffect::CEffectKeyFactory* factory = nullptr);
  // Creates the effect of the id and files it with the manager.
  vornEffect::CEffect::EffectPtr Play(uint32_t id, const D3DXMATRIX& placement, float scale = 1.0f,
                                      vornSDK::DX8::CFrame* attach = nullptr);
  vornEffect::CEffect::EffectPtr Play(uint32_t id) { return Play(id, IdentityMatrix()); }
  // Updates the manager `frames` times, observing the effect after each.
  std::vector<Observation> Run(const vornEffect::CEffect::EffectPtr& effect, int frames);

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> root;
  vornEffect::CEffectManager manager;
};

D3DXVECTOR3 PositionOf(vornEffect::CEffect& effect);

}  // namespace effects_test
