// Pixel tests of the OpenGL backend: each draws a little with one Direct3D rule
// at stake and reads the render target back.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3dx8.h>
#include <platform/d3d8_testing.h>
#include <platform/user_testing.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "gl_fixture.h"

namespace {

using gl_test::Bits;
using gl_test::kMeshFvf;
using gl_test::kRhwFvf;
using gl_test::MeshVertex;
using gl_test::Near;
using gl_test::RhwVertex;

// Checks rendering rules by drawing flat shapes on the fixture's 64 x 64 target and probing single
// pixels on both sides of an expected edge or rule. Clip coordinates map to the screen as (x + 1)
// * 32, so the probes can be worked out from the rectangle corners. Tests that need state outside
// the fixture's defaults set it on the device directly, and reads come after the last draw because
// Pixel closes the scene. The final test leaves the fixture aside and makes its own device on a
// window.
class GlPixelTest : public gl_test::GlDeviceTest {};

TEST_F(GlPixelTest, PreTransformedQuadCoversExactlyItsPixels) {
  // Pixel centres sit on integer coordinates: edges at 9.5 and 19.5 cover
  // pixels 10 to 19, counted from the top-left corner.
  RhwRect(9.5f, 9.5f, 19.5f, 29.5f, 0.5f, 0xFFFFFFFF);
  // The first two probes are opposite corners of the covered area; the other four lie one pixel
  // beyond the left, right, top and bottom edges.
  EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFFFFFF));
  EXPECT_TRUE(Near(Pixel(19, 29), 0xFFFFFFFF));
  EXPECT_TRUE(Near(Pixel(9, 10), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(20, 10), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(10, 9), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(10, 30), 0xFF000000));
}

TEST_F(GlPixelTest, RowVectorMatricesMoveByTheFourthRow) {
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, 0.5f, 0.0f, 0.0f);
  device_->SetTransform(D3DTS_WORLD, &world);
  // The clip range -1 to 0 becomes -0.5 to 0.5, which is screen x 16 to 48. Pixel 16 lies on the
  // left edge and is drawn, pixel 48 lies on the right edge and is not. A transposed matrix would
  // not move the rectangle this way.
  ClipRect(-1.0f, 1.0f, 0.0f, -1.0f, 0.5f, 0xFFFFFFFF);  // left half, moved right by a quarter
  EXPECT_TRUE(Near(Pixel(15, 32), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(16, 32), 0xFFFFFFFF));
  EXPECT_TRUE(Near(Pixel(47, 32), 0xFFFFFFFF));
  EXPECT_TRUE(Near(Pixel(48, 32), 0xFF000000));
}

TEST_F(GlPixelTest, DepthRunsFromZeroToOneAndClearIgnoresTheWriteMask) {
  device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  // Touches only pixel (63, 63), away from the probes. It makes the backend apply the disabled
  // depth write before the clear, which must fill the depth buffer regardless.
  RhwRect(62.5f, 62.5f, 63.5f, 63.5f, 0.5f, 0xFF000000);  // a draw that applies the write state
  device_->EndScene();
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), D3D_OK);
  device_->BeginScene();
  ClipRect(-1.0f, 1.0f, -0.5f, -1.0f, 0.25f, 0xFFFFFFFF);   // in front of the cleared depth
  // If the write mask had stopped the clear, the depth here would still be 1 and 0.75 would pass,
  // turning pixel 24 white.
  ClipRect(-0.5f, 1.0f, 0.0f, -1.0f, 0.75f, 0xFFFFFFFF);    // behind it
  // Direct3D clips z below 0, while OpenGL's own range starts at -w, so an unconverted depth range
  // would let this rectangle through at pixel 40.
  ClipRect(0.0f, 1.0f, 0.5f, -1.0f, -0.25f, 0xFFFFFFFF);    // before the near plane: clipped
  EXPECT_TRUE(Near(Pixel(8, 32), 0xFFFFFFFF));
  EXPECT_TRUE(Near(Pixel(24, 32), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(40, 32), 0xFF000000));
}

TEST_F(GlPixelTest, ColorsAreArgbInADword) {
  device_->EndScene();
  // Red, green and blue all differ in the three colours used, so a swapped channel shows in the
  // clear, in the vertex colour and in the texture alike.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0), D3D_OK);
  device_->BeginScene();
  RhwRect(-0.5f, -0.5f, 31.5f, 63.5f, 0.5f, 0xFF4080C0);
  IDirect3DTexture8* texture = SolidTexture(0xFF336699);
  device_->SetTexture(0, texture);
  RhwVertex v[4] = {{32 - 0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF}, {48 - 0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF},
                    {32 - 0.5f, 63.5f, 0.5f, 1, 0xFFFFFFFF}, {48 - 0.5f, 63.5f, 0.5f, 1, 0xFFFFFFFF}};
  // The FVF fixes the order in memory: position with rhw, then diffuse, then the texture
  // coordinates. The stride passed below is the size of this struct.
  struct TexturedRhw {
    RhwVertex v;
    float u, w;
  } tv[4];
  // White diffuse leaves the texel unchanged when stage 0 modulates, so pixels 32 to 47 show the
  // texture's own colour.
  for (int i = 0; i < 4; ++i) tv[i] = {v[i], 0.5f, 0.5f};
  device_->SetVertexShader(kRhwFvf | D3DFVF_TEX1);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, tv, sizeof(TexturedRhw)), D3D_OK);
  device_->SetTexture(0, nullptr);
  texture->Release();
  EXPECT_TRUE(Near(Pixel(10, 10), 0xFF4080C0));
  EXPECT_TRUE(Near(Pixel(40, 10), 0xFF336699));
  EXPECT_TRUE(Near(Pixel(60, 10), 0xFF102030));
}

TEST_F(GlPixelTest, CullingFollowsTheScreenWinding) {
  // Clockwise on screen (y grows downwards): right, then down-left.
  RhwVertex clockwise[3] = {{4, 4, 0.5f, 1, 0xFFFFFFFF}, {28, 4, 0.5f, 1, 0xFFFFFFFF}, {4, 28, 0.5f, 1, 0xFFFFFFFF}};
  // The mirror case goes down first and then up to the right, which is counter-clockwise on
  // screen.
  RhwVertex counter[3] = {{36, 4, 0.5f, 1, 0xFFFFFFFF}, {36, 28, 0.5f, 1, 0xFFFFFFFF}, {60, 4, 0.5f, 1, 0xFFFFFFFF}};
  device_->SetVertexShader(kRhwFvf);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);  // the default: counter-clockwise goes
  device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(RhwVertex));
  device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(RhwVertex));
  // The second pair lands 32 pixels lower, so both cull modes can be checked in one frame: the
  // upper half keeps the clockwise triangle, the lower half the other one.
  for (RhwVertex& v : clockwise) v.y += 32;
  for (RhwVertex& v : counter) v.y += 32;
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(RhwVertex));
  device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(RhwVertex));
  EXPECT_TRUE(Near(Pixel(8, 8), 0xFFFFFFFF));
  EXPECT_TRUE(Near(Pixel(40, 8), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(8, 40), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(40, 40), 0xFFFFFFFF));
}

TEST_F(GlPixelTest, AlphaTestComparesWithTheReference) {
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  // Strictly greater: with a reference of 0x80, alpha 0x80 is rejected and 0x81 passes.
  device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
  // Takes alpha from the vertex colour. The default operation selects the first argument, the
  // texture, and none is bound here.
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  RhwRect(-0.5f, -0.5f, 31.5f, 63.5f, 0.5f, 0x80FFFFFF);
  RhwRect(31.5f, -0.5f, 63.5f, 63.5f, 0.5f, 0x81FFFFFF);
  EXPECT_TRUE(Near(Pixel(10, 10), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(50, 10), 0xFFFFFFFF));
}

TEST_F(GlPixelTest, LinearVertexFogBlendsByViewDepth) {
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF0000);
  // Table fog is off so that the vertex fog mode decides.
  device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  device_->SetRenderState(D3DRS_FOGSTART, Bits(0.0f));
  device_->SetRenderState(D3DRS_FOGEND, Bits(1.0f));
  // With identity transforms the view depth is z, so the factor is (1 - 0.25) / (1 - 0) = 0.75.
  // Green and blue become 0.75 * 255 = 191, or 0xBF, while red stays full because the fog is red.
  ClipRect(-1.0f, 1.0f, 1.0f, -1.0f, 0.25f, 0xFFFFFFFF);  // factor 0.75 of white, 0.25 of red
  EXPECT_TRUE(Near(Pixel(32, 32), 0xFFFFBFBF, 3));
}

TEST_F(GlPixelTest, StageZeroModulatesTextureAndDiffuse) {
  IDirect3DTexture8* texture = SolidTexture(0xFF80FF40);
  device_->SetTexture(0, texture);
  ClipRect(-1.0f, 1.0f, 1.0f, -1.0f, 0.5f, 0xFFFF8080);
  // Unbound before the release, so stage 0 no longer refers to the texture.
  device_->SetTexture(0, nullptr);
  texture->Release();
  // Per channel the product is divided by 255: 0x80 * 0xFF gives 0x80, 0xFF * 0x80 gives 0x80, and
  // 0x40 * 0x80 gives 0x20.
  EXPECT_TRUE(Near(Pixel(32, 32), 0xFF808020));
}

TEST_F(GlPixelTest, MaterialSourcesOfTheDefaultStates) {
  // Lit vertices without normals keep only emissive and ambient light. With
  // Direct3D's defaults both come from the (black) material ...
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  // Zeroed, so full white ambient light still yields black on the left half.
  D3DMATERIAL8 material{};
  device_->SetMaterial(&material);
  device_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  ClipRect(-1.0f, 1.0f, 0.0f, -1.0f, 0.5f, 0xFF20C040);
  // ... and from the vertex colour once the sources say so.
  device_->SetRenderState(D3DRS_AMBIENT, 0);
  // Ambient light is 0 by now, so the colour of the right half can come only from the emissive
  // term, read from the vertex.
  device_->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
  device_->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
  ClipRect(0.0f, 1.0f, 1.0f, -1.0f, 0.5f, 0xFF20C040);
  EXPECT_TRUE(Near(Pixel(16, 32), 0xFF000000));
  EXPECT_TRUE(Near(Pixel(48, 32), 0xFF20C040));
}

TEST_F(GlPixelTest, DirectionalLightShadesByTheNormal) {
  struct LitVertex {
    float x, y, z, nx, ny, nz;
  } v[4] = {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}};
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  D3DMATERIAL8 material{};
  // The default diffuse source is the vertex colour, but these vertices carry none, so the
  // material's white is used.
  material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  device_->SetMaterial(&material);
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
  D3DXVECTOR3 direction(0.0f, -0.6f, 0.8f);  // cos = 0.8 between the face normal and the light
  light.Direction = direction;
  device_->SetLight(0, &light);
  device_->LightEnable(0, TRUE);
  device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex)), D3D_OK);
  // The intensity is 0.8, so red is 0.8 * 255 = 204 (0xCC) and green is half of that, 102 (0x66).
  EXPECT_TRUE(Near(Pixel(32, 32), 0xFFCC6600, 3));
}

TEST_F(GlPixelTest, LockAfterDrawDoesNotChangeTheDraw) {
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(RhwVertex), D3DUSAGE_WRITEONLY, kRhwFvf, D3DPOOL_MANAGED, &vb),
            D3D_OK);
  RhwVertex* v = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, reinterpret_cast<BYTE**>(&v), 0), D3D_OK);
  RhwVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFF00FF00},
                       {31.5f, -0.5f, 0.5f, 1, 0xFF00FF00},
                       {-0.5f, 63.5f, 0.5f, 1, 0xFF00FF00},
                       {31.5f, 63.5f, 0.5f, 1, 0xFF00FF00}};
  std::memcpy(v, quad, sizeof quad);
  vb->Unlock();
  IDirect3DTexture8* texture = SolidTexture(0xFF0000FF);
  device_->SetVertexShader(kRhwFvf);
  device_->SetStreamSource(0, vb, sizeof(RhwVertex));
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  // Recolours the same vertices red after the draw was issued. The draw must keep the green it was
  // given, even if the backend has not executed it yet.
  ASSERT_EQ(vb->Lock(0, 0, reinterpret_cast<BYTE**>(&v), 0), D3D_OK);
  for (int i = 0; i < 4; ++i) v[i].color = 0xFFFF0000;
  vb->Unlock();

  device_->SetTexture(0, texture);
  // The same rule for textures: this draws blue, and the texels are overwritten with yellow
  // afterwards.
  ClipRect(0.0f, 1.0f, 1.0f, -1.0f, 0.5f, 0xFFFFFFFF);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = 0xFFFFFF00;
  texture->UnlockRect(0);
  device_->SetTexture(0, nullptr);
  device_->SetStreamSource(0, nullptr, 0);
  texture->Release();
  vb->Release();
  // Read after both buffers were changed and released; red or yellow here would mean a draw picked
  // up the later contents.
  EXPECT_TRUE(Near(Pixel(16, 32), 0xFF00FF00));
  EXPECT_TRUE(Near(Pixel(48, 32), 0xFF0000FF));
}

TEST_F(GlPixelTest, LockableBackBufferReadsWhatWasDrawn) {
  RhwRect(-0.5f, -0.5f, 63.5f, 31.5f, 0.5f, 0xFF123456);
  // The scene is closed by hand because the back buffer is locked directly instead of through
  // Pixel.
  device_->EndScene();
  inScene_ = false;
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  DWORD top = reinterpret_cast<DWORD*>(locked.pBits)[5];
  // Row 40 lies below the rectangle, which ends at row 31. A flipped image would swap the two
  // probes. The pitch is in bytes, hence the cast before the offset.
  DWORD bottom = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + 40 * locked.Pitch)[5];
  back->UnlockRect();
  back->Release();
  // Forcing alpha to 0xFF leaves just the colour channels to compare.
  EXPECT_TRUE(Near(top | 0xFF000000, 0xFF123456));
  EXPECT_TRUE(Near(bottom | 0xFF000000, 0xFF000000));
}

TEST_F(GlPixelTest, SimulatedLossAndReset) {
  device_->EndScene();
  inScene_ = false;
  platform::LoseD3DDevice(device_);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // Moves the device from lost to resettable, the state in which Reset is accepted.
  platform::MakeD3DDeviceResettable(device_);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  D3DPRESENT_PARAMETERS pp{};
  // A size unlike the original 64 x 64 proves that the reset rebuilds the target. No depth buffer
  // is asked for, so the clear below names the target alone.
  pp.BackBufferWidth = 32;
  pp.BackBufferHeight = 16;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  UINT w = 0, h = 0;
  std::vector<D3DCOLOR> pixels = platform::ReadD3DRenderTarget(device_, &w, &h);
  EXPECT_EQ(w, 32u);
  EXPECT_EQ(h, 16u);
  // The last element, index 32 * 16 - 1 = 511, is the bottom-right pixel.
  EXPECT_TRUE(Near(pixels[w * h - 1], 0xFF00FF00));
}

}  // namespace

namespace {

// A device on a real SDL window (skipped without a display): the back buffer
// takes the client size and Present shows it.
TEST(GlWindowTest, PresentsIntoTheWindowOfTheDevice) {
  // The order matters: without DISPLAY the SDL backend is not selected at all.
  if (!std::getenv("DISPLAY") || !platform::testing::SelectWindowBackend("sdl")) GTEST_SKIP() << "no display";
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "d3d8_window_test";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(0, "d3d8_window_test", "d3d8", WS_OVERLAPPEDWINDOW, 0, 0, 160, 120, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  IDirect3D8* d3d = platform::CreateDirect3D8(platform::D3DBackend::Gl);
  // Width and height stay 0, which asks for the window's client size; CreateDevice writes the size
  // it chose back into pp.
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.hDeviceWindow = window;
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                              &device),
            D3D_OK);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(pp.BackBufferWidth, static_cast<UINT>(client.right - client.left));
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_TRUE(Near(platform::ReadD3DPixel(device, 3, 3), 0xFF00FF00));
  // The device goes before the window it presents into.
  device->Release();
  d3d->Release();
  DestroyWindow(window);
}

}  // namespace
