// A device builder without a settings file: a windowed device of a given size
// on the first adapter, made with the Direct3D object of CD3D8. For targets
// that link the Direct3D layer (tests and benchmarks).
#pragma once

#include "dx/dx8_3d/vornD3D8.h"
#include "support/d3d_present.h"

namespace vorn_test {

class WindowedDeviceBuilder : public vornSDK::DX8::ID3DDeviceBuilder {
 public:
  WindowedDeviceBuilder(UINT width, UINT height, D3DFORMAT depth = D3DFMT_UNKNOWN) : ID3DDeviceBuilder(nullptr) {
    presentParameters = WindowedPresentation(width, height, depth);
    adapterEntry = 0;
    displayMode = 0;
  }
  uint32_t CreateDevice(IDirect3DDevice8** device) override {
    IDirect3D8* d3d = vornSDK::DX8::CD3D8::GetInstance().GetDirect3D();
    return SUCCEEDED(CreateWindowedDevice(d3d, presentParameters, device)) ? 0 : 1;
  }
  bool ReportResult(uint32_t mask) override { return mask == 0; }
};

}  // namespace vorn_test
