// 2,000 sprites a frame queued and flushed on the recording device with its
// call log off: CPU time per frame, and the draw calls a frame makes against
// the runs it holds.
#include <benchmark/benchmark.h>
#include <platform/d3d8_testing.h>

#include <string>
#include <vector>

#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "support/bench_device.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

constexpr int SpritesPerFrame = 2000;

struct Scene {
  std::vector<CTexture8> textures;
  std::vector<CSprite> sprites;  // drawn in this order each frame
};

// `texturesPerKey` atlases in each of `keys` batches; consecutive sprites share
// an atlas in runs of `runLength`.
Scene MakeScene(int keys, int texturesPerKey, int runLength) {
  Scene scene;
  CD3D8& d3d = CD3D8::GetInstance();
  for (int i = 0; i < keys * texturesPerKey; ++i) {
    IDirect3DTexture8* texture = d3d.CreateTexture(256, 256, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0);
    scene.textures.push_back(CTexture8::Register("atlas" + std::to_string(i), texture));
  }
  const int perKey = SpritesPerFrame / keys;
  for (int i = 0; i < SpritesPerFrame; ++i) {
    const int key = i / perKey;
    const int atlas = key * texturesPerKey + (i % perKey / runLength) % texturesPerKey;
    CSprite sprite(SpriteModeAlpha, key);
    sprite.texture = scene.textures[atlas];
    scene.sprites.push_back(sprite);
  }
  return scene;
}

void DrawFrame(Scene& scene) {
  IDirect3DDevice8* device = CD3D8::GetInstance().device.get();
  device->BeginScene();
  int i = 0;
  for (CSprite& sprite : scene.sprites) {
    const float x = static_cast<float>(i % 40) * 16.0f;
    const float y = static_cast<float>(i / 40 % 30) * 16.0f;
    if (i % 2 == 0) {
      sprite.Draw(x, y, 16.0f, 16.0f);
    } else {
      sprite.DrawRect(x, y, 16.0f, 16.0f, 32.0f, 32.0f, 16.0f, 16.0f);
    }
    ++i;
  }
  FlushSprites();
  device->EndScene();
}

void RunFrames(benchmark::State& state, int keys, int texturesPerKey, int runLength) {
  if (!vorn_bench::StartRecordingDevice(state, 1280, 960)) return;
  CD3D8& d3d = CD3D8::GetInstance();
  SetSpriteScreenSize(640, 480, 1280, 960);
  {
    Scene scene = MakeScene(keys, texturesPerKey, runLength);
    platform::ClearD3DCalls();
    DrawFrame(scene);  // grows the buffer once; counted below
    const double draws = static_cast<double>(platform::CountD3DCalls("IDirect3DDevice8::DrawPrimitive"));
    const double runs = static_cast<double>(keys * ((SpritesPerFrame / keys + runLength - 1) / runLength));
    // The SDK's work, not the call log's.
    platform::SetD3DCallLogging(false);
    for (auto _ : state) DrawFrame(scene);
    platform::SetD3DCallLogging(true);
    state.counters["draw_calls"] = draws;
    state.counters["runs"] = runs;
    state.counters["sprites"] = SpritesPerFrame;
  }
  d3d.Terminate();
  platform::ClearD3DCalls();
  platform::SetD3DBackend(std::nullopt);
}

// The whole interface from one atlas in one batch: one draw call.
void BM_SpritesOneRun(benchmark::State& state) { RunFrames(state, 1, 1, SpritesPerFrame); }
// Four batches, two atlases each, alternating every 50 sprites: 40 runs.
void BM_SpritesFortyRuns(benchmark::State& state) { RunFrames(state, 4, 2, 50); }

BENCHMARK(BM_SpritesOneRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesFortyRuns)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
