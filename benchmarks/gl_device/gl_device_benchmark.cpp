// The Direct3D layer on the real OpenGL device (Mesa, offscreen through EGL or
// on the display): CPU time per frame and GL calls per draw for (a) 2,000
// sprites in 40 runs, (b) 300 meshes of 500 triangles with 20 textures over
// six render modes, and (c) a raw GL program drawing the same meshes with one
// program, one vertex array and no state changes, as the baseline of (b).
#include <benchmark/benchmark.h>
#include <platform/d3d8_testing.h>

#include <cstring>
#include <string>
#include <vector>

#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "gl_device/gl_baseline.h"
#include "gl_device/mesh_grid.h"
#include "support/bench_device.h"
#include "support/d3dx_matrices.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using gl_bench::kHeight;
using gl_bench::kWidth;

IDirect3DDevice8* Device() { return CD3D8::GetInstance().device.get(); }

// Called after the block holding the textures, meshes or GL objects has closed, so they are
// destroyed while the device and its context still exist.
void EndDevice() {
  CD3D8::GetInstance().Terminate();
  ClearDeviceServices();
  platform::SetD3DBackend(std::nullopt);
}

// The GL work of the last presented frame, per draw.
void ReportLastFrame(benchmark::State& state) {
  // One frame stands for all, since the timed loop repeats the same frame; with no draw counted
  // the ratios are 0 instead of a division by zero.
  const platform::D3DBackendCounters last = platform::D3DLastFrameCounters(Device());
  const double draws = static_cast<double>(last.drawCalls);
  state.counters["draws"] = draws;
  state.counters["gl_calls_per_draw"] = draws ? static_cast<double>(last.glCalls) / draws : 0.0;
  state.counters["state_changes_per_draw"] = draws ? static_cast<double>(last.stateChanges) / draws : 0.0;
  state.counters["uploaded_kb"] = static_cast<double>(last.uploadedBytes) / 1024.0;
}

// A checkerboard of 8-texel squares in the given colour and a translucent white. A texture that
// could not be made or locked is registered without its pattern.
CTexture8 PatternTexture(const std::string& name, DWORD color) {
  IDirect3DTexture8* texture = CD3D8::GetInstance().CreateTexture(64, 64, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0);
  D3DLOCKED_RECT locked{};
  if (texture != nullptr && SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
    // Pitch is in bytes, hence the division by 4 for a DWORD index; a row may be longer than the
    // 64 texels.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        static_cast<DWORD*>(locked.pBits)[y * locked.Pitch / 4 + x] = (x / 8 + y / 8) % 2 ? color : 0xC0FFFFFF;
    texture->UnlockRect(0);
  }
  return CTexture8::Register(name, texture);
}

void Present() { Device()->Present(nullptr, nullptr, nullptr, nullptr); }

// ---- (a) sprites ----------------------------------------------------------------------

constexpr int kSprites = 2000;

void BM_GlSpritesFortyRuns(benchmark::State& state) {
  if (!vorn_bench::StartGlDevice(state, kWidth, kHeight)) return;
  SetSpriteScreenSize(kWidth, kHeight, kWidth, kHeight);
  {
    // Four batches of 500 sprites, two atlases each, alternating every 50: 40 runs.
    std::vector<CTexture8> atlases;
    // The product stays within 24 bits (7 * 0x1F3F5F = 0xDABB99), so the alpha byte stays 0xFF.
    for (int i = 0; i < 8; ++i)
      atlases.push_back(PatternTexture("atlas" + std::to_string(i), 0xFF000000u | i * 0x1F3F5F));
    std::vector<CSprite> sprites;
    for (int i = 0; i < kSprites; ++i) {
      // Sprite 560 has key 1 and, from 60 / 50 = 1, the second atlas of that pair, number 3. No
      // two neighbouring runs share an atlas, not even across a batch border.
      const int key = i / 500;
      CSprite sprite(SpriteModeAlpha, key);
      sprite.texture = atlases[key * 2 + (i % 500 / 50) % 2];
      sprites.push_back(sprite);
    }
    auto frame = [&] {
      Device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
      Device()->BeginScene();
      for (int i = 0; i < kSprites; ++i) {
        // 40 columns by 30 rows cover the 640 x 480 screen with 1200 sprites; the other 800 start
        // again at the top, so sprite 1250 stands at (160, 16).
        const float x = static_cast<float>(i % 40) * 16.0f, y = static_cast<float>(i / 40 % 30) * 16.0f;
        if (i % 2 == 0)
          sprites[i].Draw(x, y, 16.0f, 16.0f);
        else
          sprites[i].DrawRect(x, y, 16.0f, 16.0f, 32.0f, 32.0f, 16.0f, 16.0f);
      }
      FlushSprites();
      Device()->EndScene();
      Present();
    };
    frame();  // programs, vertex arrays and samplers made
    frame();
    for (auto _ : state) frame();
    ReportLastFrame(state);
    state.counters["sprites"] = kSprites;
  }
  SetSpriteScreenSize(640, 480, 640, 480);
  EndDevice();
}

// ---- (b) meshes over the render modes ---------------------------------------------------

// Six of the built-in modes, opaque and blended, culled and not.
const char* const kModeNames[] = {"OPAQUE", "OPAQUENOTCULL", "ALPHA", "ALPHANOTCULL", "ADD", "MUL"};

CMesh8 MeshOf(const gl_bench::GridMesh& grid, const std::string& modeName, const CTexture8& texture) {
  const auto vertexCount = static_cast<uint16_t>(grid.vertices.size());
  VTL::smart_ptr<CMeshPoseBuffer> poses(new CMeshPoseBuffer(MeshVertexFormat, vertexCount, 1));
  static_assert(sizeof(gl_bench::GridVertex) == sizeof(MeshVertex), "one vertex layout");
  // The assert above compares sizes only; this raw copy also needs both structs to keep their
  // fields in the same order.
  std::memcpy(poses->GetPose(0), grid.vertices.data(), grid.vertices.size() * sizeof(MeshVertex));
  const auto faces = static_cast<uint32_t>(grid.indices.size() / 3);
  auto indexBuffer =
      VTL::make_released_ptr(CD3D8::GetInstance().CreateIndexBuffer(faces, D3DFMT_INDEX16, BuilderBufferPool, 0));
  BYTE* locked = nullptr;
  indexBuffer->Lock(0, 0, &locked, 0);
  std::memcpy(locked, grid.indices.data(), grid.indices.size() * sizeof(uint16_t));
  indexBuffer->Unlock();
  VTL::smart_ptr<uint32_t> faceSubsets;
  // Value-initialised to zero: every face belongs to subset 0, the only one this mesh has.
  faceSubsets.reset(new uint32_t[faces](), true, faces, true);
  CMeshSubset subset;
  // Set before the two lookups below, which are handed the subset; the mode name is carried in it,
  // as in bodyALPHA.
  subset.name = "body" + modeName;
  subset.renderMode = FindRenderModeInName(subset);
  subset.drawOrder = ReadDrawOrder(subset);
  subset.texture = texture;
  return CMesh8("grid", poses, indexBuffer, faceSubsets, {subset}, {}, {});
}

void BM_GlMeshesOverSixRenderModes(benchmark::State& state) {
  // Services of an earlier run are dropped before the two this scene needs go in.
  ClearDeviceServices();
  InstallRenderModeService();
  InstallDrawPassService();
  if (!vorn_bench::StartGlDevice(state, kWidth, kHeight)) return;
  {
    std::vector<CTexture8> textures;
    for (int i = 0; i < gl_bench::kTextures; ++i)
      textures.push_back(PatternTexture("texture" + std::to_string(i), 0x80000000u | i * 0x0B1D2F));
    std::vector<CMesh8> meshes;
    std::vector<D3DXMATRIX> worlds;
    for (int i = 0; i < gl_bench::kMeshes; ++i) {
      const gl_bench::GridMesh grid = gl_bench::MakeGridMesh(i);
      // Stepping by 6 and by 20 gives 60 different pairs of mode and texture, five meshes each:
      // mesh 47 takes MUL and texture 7.
      meshes.push_back(MeshOf(grid, kModeNames[i % 6], textures[i % gl_bench::kTextures]));
      worlds.push_back(grid.world);
    }
    VTL::smart_ptr<CFrame> eye = CreateFrame("Camera", vorn_test::Translation(0.0f, 0.0f, -10.0f));
    CCamera camera;
    camera.SetPerspective(1.0f, 1000.0f, 45.0f, kWidth, kHeight);
    camera.Update(*eye);
    auto frame = [&] {
      Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF1A1A33, 1.0f, 0);
      Device()->BeginScene();
      for (int i = 0; i < gl_bench::kMeshes; ++i) meshes[i].Draw(camera, worlds[i]);
      RenderAllModes();
      Device()->EndScene();
      Present();
    };
    // Untimed frames first, so that work done once, on first use, stays out of the figure.
    frame();
    frame();
    for (auto _ : state) frame();
    ReportLastFrame(state);
  }
  EndDevice();
}

// ---- (c) the raw GL baseline of (b) -----------------------------------------------------------

void BM_GlBaselineOfTheMeshes(benchmark::State& state) {
  // The device only gives the context; nothing is drawn through it.
  if (!vorn_bench::StartGlDevice(state, kWidth, kHeight)) return;
  {
    // Same eye and perspective as in (b); a change has to be made in both, or the two draw
    // different views.
    VTL::smart_ptr<CFrame> eye = CreateFrame("Camera", vorn_test::Translation(0.0f, 0.0f, -10.0f));
    CCamera camera;
    camera.SetPerspective(1.0f, 1000.0f, 45.0f, kWidth, kHeight);
    camera.Update(*eye);
    // Built only now because its constructor issues GL calls and needs the device's context; the
    // enclosing block destroys it before EndDevice.
    gl_bench::GlBaseline baseline(camera.GetViewProjectionMatrix());
    if (!baseline.Ready()) {
      state.SkipWithError("the baseline's GL objects are not complete");
    } else {
      baseline.DrawFrame();
      for (auto _ : state) baseline.DrawFrame();
      // Nothing is presented here, so the numbers come from the baseline: 302 calls over 300
      // draws, about 1.007.
      const double draws = static_cast<double>(baseline.DrawsPerFrame());
      state.counters["draws"] = draws;
      state.counters["gl_calls_per_draw"] = static_cast<double>(baseline.CallsPerFrame()) / draws;
      state.counters["state_changes_per_draw"] = 0.0;
    }
  }
  EndDevice();
}

// With no fixed iteration count the library may enter a function several times while it looks for
// one, so each call has to start and end the device itself.
BENCHMARK(BM_GlSpritesFortyRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlMeshesOverSixRenderModes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlBaselineOfTheMeshes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
