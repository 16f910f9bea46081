// A device of the OpenGL backend, 64 x 64 with a depth buffer, inside a scene
// with lighting and culling off, and the little draws and reads its tests use.
#pragma once

#include <gtest/gtest.h>

#include <d3d8.h>
#include <platform/d3d8_testing.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/d3d_present.h"

namespace gl_test {

// Starts a test on a device already inside a scene and cleared to opaque black and depth 1, so it
// can draw at once. The rectangle helpers select the FVF that fits their vertex struct and draw
// from memory. Pixel ends the scene before it reads, so drawing comes first and reading last.
struct RhwVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};
constexpr DWORD kRhwFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

struct MeshVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x142

// Float render states travel as raw bits: 1.0f must arrive as 0x3F800000, while a plain conversion
// would pass 1.
inline DWORD Bits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

// Alpha counts too, and the tolerance is inclusive: 0xBF against 0xC2 differs by 3, which fails at
// 2 and passes at 3.
inline ::testing::AssertionResult Near(D3DCOLOR actual, D3DCOLOR expected, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "0x%08X instead of 0x%08X", actual, expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

class GlDeviceTest : public ::testing::Test {
 protected:
  static constexpr UINT kSize = 64;

  void SetUp() override {
    d3d_ = platform::CreateDirect3D8(platform::D3DBackend::Gl);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS pp = vorn_test::WindowedPresentation(kSize, kSize, D3DFMT_D24S8);
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    ASSERT_EQ(vorn_test::CreateWindowedDevice(d3d_, pp, &device_), D3D_OK);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
  }

  void TearDown() override {
    // An ASSERT in SetUp can leave either pointer null.
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
  }

  // inScene_ keeps a second read from ending the scene twice; a draw after the first read would
  // fall outside a scene.
  D3DCOLOR Pixel(UINT x, UINT y) {
    if (inScene_) {
      device_->EndScene();
      inScene_ = false;
    }
    return platform::ReadD3DPixel(device_, x, y);
  }

  // A pre-transformed rectangle whose edges lie on the given screen coordinates.
  void RhwRect(float left, float top, float right, float bottom, float z, D3DCOLOR color) {
    RhwVertex v[4] = {{left, top, z, 1.0f, color},
                      {right, top, z, 1.0f, color},
                      {left, bottom, z, 1.0f, color},
                      {right, bottom, z, 1.0f, color}};
    device_->SetVertexShader(kRhwFvf);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(RhwVertex)), D3D_OK);
  }

  // A rectangle in clip space (identity transforms), x and y in [-1, 1].
  void ClipRect(float left, float top, float right, float bottom, float z, D3DCOLOR color) {
    // Without rhw the vertices go through the transforms. Texture coordinate (0, 0) sits at the
    // top left.
    MeshVertex v[4] = {{left, top, z, color, 0, 0},
                       {right, top, z, color, 1, 0},
                       {left, bottom, z, color, 0, 1},
                       {right, bottom, z, color, 1, 1}};
    device_->SetVertexShader(kMeshFvf);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(MeshVertex)), D3D_OK);
  }

  // The caller owns the returned reference. Four equal texels make the result independent of
  // filtering.
  IDirect3DTexture8* SolidTexture(D3DCOLOR color) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = color;
    texture->UnlockRect(0);
    return texture;
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  // True from the start because SetUp begins the scene; a test that ends it for good must clear
  // this.
  bool inScene_ = true;
};

}  // namespace gl_test
