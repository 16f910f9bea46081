// Render to surface on the OpenGL backend: a scene drawn into a texture reads
// back the right way up (row 0 at the top) through LockRect and when the
// texture is drawn, and its depth buffer takes part.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3dx8.h>
#include <platform/d3d8_testing.h>

#include <cstdlib>

#include "support/d3d_present.h"

namespace {

struct RhwVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};
struct TexVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

bool Near(D3DCOLOR a, D3DCOLOR b) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 2) return false;
  return true;
}

void RhwRect(IDirect3DDevice8* device, float l, float t, float r, float b, float z, D3DCOLOR c) {
  RhwVertex v[4] = {{l, t, z, 1, c}, {r, t, z, 1, c}, {l, b, z, 1, c}, {r, b, z, 1, c}};
  device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(RhwVertex)), D3D_OK);
}

TEST(GlRenderToSurfaceTest, TextureReadsBackTheRightWayUp) {
  IDirect3D8* d3d = platform::CreateDirect3D8(platform::D3DBackend::Gl);
  ASSERT_NE(d3d, nullptr);
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(vorn_test::CreateWindowedDevice(d3d, vorn_test::WindowedPresentation(64, 64, D3DFMT_D24S8), &device),
            D3D_OK);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture),
            D3D_OK);
  IDirect3DSurface8* surface = nullptr;
  texture->GetSurfaceLevel(0, &surface);
  ID3DXRenderToSurface* rts = nullptr;
  ASSERT_EQ(D3DXCreateRenderToSurface(device, 32, 32, D3DFMT_X8R8G8B8, TRUE, D3DFMT_D24S8, &rts), D3D_OK);

  // Red above, blue below, a green corner at the top left; a white rectangle
  // behind them all stays hidden by the depth buffer.
  ASSERT_EQ(rts->BeginScene(surface, nullptr), D3D_OK);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  RhwRect(device, 0, 0, 32, 16, 0.5f, 0xFFFF0000u);
  RhwRect(device, 0, 16, 32, 32, 0.5f, 0xFF0000FFu);
  RhwRect(device, 0, 0, 4, 4, 0.2f, 0xFF00FF00u);
  RhwRect(device, 0, 0, 32, 32, 0.9f, 0xFFFFFFFFu);
  ASSERT_EQ(rts->EndScene(), D3D_OK);

  // Render targets are not lockable: read through a copy.
  IDirect3DSurface8* copy = nullptr;
  ASSERT_EQ(device->CreateImageSurface(32, 32, D3DFMT_X8R8G8B8, &copy), D3D_OK);
  ASSERT_EQ(device->CopyRects(surface, nullptr, 0, copy, nullptr), D3D_OK);
  D3DLOCKED_RECT lr{};
  ASSERT_EQ(copy->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  auto texel = [&](int x, int y) { return reinterpret_cast<const DWORD*>(static_cast<BYTE*>(lr.pBits) + y * lr.Pitch)[x]; };
  struct Probe {
    int x, y;
    D3DCOLOR color;
  };
  const Probe inTexture[] = {{1, 1, 0xFF00FF00u}, {20, 2, 0xFFFF0000u}, {20, 14, 0xFFFF0000u},
                             {20, 17, 0xFF0000FFu}, {2, 30, 0xFF0000FFu}};
  for (const Probe& p : inTexture)
    EXPECT_TRUE(Near(texel(p.x, p.y), p.color)) << p.x << "," << p.y << ": " << std::hex << texel(p.x, p.y);
  copy->UnlockRect();
  copy->Release();

  // Drawn over the whole back buffer with v = 0 at the top, it keeps its way up.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  device->SetTexture(0, texture);
  TexVertex v[4] = {{-1, 1, 0.5f, 0xFFFFFFFFu, 0, 0}, {1, 1, 0.5f, 0xFFFFFFFFu, 1, 0},
                    {-1, -1, 0.5f, 0xFFFFFFFFu, 0, 1}, {1, -1, 0.5f, 0xFFFFFFFFu, 1, 1}};
  device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TexVertex)), D3D_OK);
  device->SetTexture(0, nullptr);
  device->EndScene();
  const Probe onScreen[] = {{2, 2, 0xFF00FF00u}, {40, 4, 0xFFFF0000u}, {40, 60, 0xFF0000FFu}};
  for (const Probe& p : onScreen) {
    D3DCOLOR c = platform::ReadD3DPixel(device, p.x, p.y);
    EXPECT_TRUE(Near(c, p.color)) << p.x << "," << p.y << ": " << std::hex << c;
  }

  rts->Release();
  surface->Release();
  texture->Release();
  device->Release();
  d3d->Release();
}

}  // namespace
