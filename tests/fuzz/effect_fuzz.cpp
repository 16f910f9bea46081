// An effect file: loaded into a manager, then its first definitions played
// for a few frames each.
#include <d3dx8.h>

#include <cstdint>
#include <vector>

#include "Common/vornException.h"
#include "Utility/vornMtaInfo.h"
#include "dx/dx8_3d/vornFrame.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectManager.h"
#include "fuzz_support.h"

namespace {

// The table ids of the document, which are the definitions' ids.
std::vector<uint32_t> TableIds(const uint8_t* data, size_t size) {
  std::vector<uint32_t> ids;
  auto stream = vorn_fuzz::StreamOver(data, size);
  try {
    vornSDK::Utility::MtaInfo document(stream);
    for (uint32_t t = 0; t < 4; ++t) {
      if (const auto* table = document.GetTableByIndex(t)) ids.push_back(table->GetId());
    }
  } catch (const vornSDK::Common::CException&) {
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornEffect;
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  auto root = vornSDK::DX8::CreateFrame("root", identity);
  {
    CEffectManager manager;
    auto stream = vorn_fuzz::StreamOver(data, size);
    try {
      manager.Load(stream);
      for (const uint32_t id : TableIds(data, size)) {
        if (!manager.HasDefinition(id)) continue;
        CEffect prototype;
        manager.AddEffect(prototype.Create(id, root.get(), nullptr, nullptr, nullptr, &identity, 1.0f));
        for (int frame = 0; frame < 8; ++frame) manager.Update();
      }
    } catch (const vornSDK::Common::CException&) {
    }
    manager.FinishAll();
  }
  ClearEffectPool();
  return 0;
}
