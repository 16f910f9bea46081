// A windowed device of a given back-buffer size on the default adapter, as the
// Direct3D tests create it.
#pragma once

#include <d3d8.h>

namespace vorn_test {

// One X8R8G8B8 back buffer, discarded on present; a depth buffer only when a
// depth format is given.
inline D3DPRESENT_PARAMETERS WindowedPresentation(UINT width, UINT height, D3DFORMAT depth = D3DFMT_UNKNOWN) {
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = width;
  pp.BackBufferHeight = height;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  if (depth != D3DFMT_UNKNOWN) {
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = depth;
  }
  return pp;
}

// The device on the default adapter with hardware vertex processing and no
// window. Creation completes the parameters it is given, so it gets a copy.
inline HRESULT CreateWindowedDevice(IDirect3D8* d3d, D3DPRESENT_PARAMETERS pp, IDirect3DDevice8** device) {
  return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                           device);
}

}  // namespace vorn_test
