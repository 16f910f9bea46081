// An extension-frame file (.exm): read into frames under a parent, then every
// stored pose of every frame and a blend between the first and the last.
#include <d3dx8.h>

#include <cstdint>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornSDK::DX8;
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  auto parent = CreateFrame("parent", identity);
  auto stream = vorn_fuzz::StreamOver(data, size);
  try {
    CExtensionFrame frames(stream, parent.get(), "x");
    const uint32_t poses = frames.GetPoseCount();
    for (const auto& [id, frame] : frames.GetFrames()) {
      for (uint32_t p = 0; p < poses && p < 256; ++p) frames.GetPose(id, p);
      if (poses > 0) frames.GetPoseMatrix(id, 0, poses - 1, 0.5f);
    }
    frames.Clone();
  } catch (const vornSDK::Common::CException&) {
  }
  return 0;
}
