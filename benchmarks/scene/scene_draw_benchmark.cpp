// A scene tree of 1,000 frames, each holding a small mesh, drawn through one
// camera on the recording device with its call log off: CPU time per frame
// for the tree walk that queues the meshes (world matrices recomputed every
// frame), and for the whole frame with the render modes drawing what was
// queued.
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
#include "support/bench_device.h"
#include "support/d3dx_matrices.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

constexpr int Branches = 9;
constexpr int LeavesPerBranch = 110;  // root + 9 branches + 990 leaves = 1,000 frames

using vorn_test::Translation;

// A unit quad of two faces in one subset of the default render mode.
CMesh8 SmallMesh() {
  const MeshVertex vertices[4] = {{-0.5f, -0.5f, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f},
                                  {-0.5f, 0.5f, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f},
                                  {0.5f, 0.5f, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f},
                                  {0.5f, -0.5f, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f}};
  VTL::smart_ptr<CMeshPoseBuffer> poses(new CMeshPoseBuffer(MeshVertexFormat, 4, 1));
  std::memcpy(poses->GetPose(0), vertices, sizeof vertices);
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  auto indexBuffer =
      VTL::make_released_ptr(CD3D8::GetInstance().CreateIndexBuffer(2, D3DFMT_INDEX16, BuilderBufferPool, 0));
  BYTE* locked = nullptr;
  indexBuffer->Lock(0, 0, &locked, 0);
  std::memcpy(locked, indices, sizeof indices);
  indexBuffer->Unlock();
  VTL::smart_ptr<uint32_t> faceSubsets;
  faceSubsets.reset(new uint32_t[2]{0, 0}, true, 2, true);
  CMeshSubset subset;
  subset.name = "quad";
  subset.renderMode = FindRenderModeInName(subset);
  subset.drawOrder = ReadDrawOrder(subset);
  return CMesh8("quad", poses, indexBuffer, faceSubsets, {subset}, {}, {});
}

// Branches side by side, their leaves in rows in front of the eye; the
// outer columns lie outside the view and are culled.
VTL::smart_ptr<CFrame> BuildScene(const CMesh8& mesh) {
  VTL::smart_ptr<CFrame> root = CreateFrame("root", vorn_test::Identity());
  root->AddMesh(mesh);
  for (int b = 0; b < Branches; ++b) {
    VTL::smart_ptr<CFrame> branch =
        CreateFrame("branch" + std::to_string(b), Translation(static_cast<float>(b - Branches / 2) * 12.0f, 0, 20));
    branch->AddMesh(mesh);
    for (int l = 0; l < LeavesPerBranch; ++l) {
      VTL::smart_ptr<CFrame> leaf = CreateFrame(
          "leaf", Translation(static_cast<float>(l % 10) - 4.5f, static_cast<float>(l / 10) - 5.0f, 0.0f));
      leaf->AddMesh(mesh);
      branch->AddChild(leaf);
    }
    root->AddChild(branch);
  }
  return root;
}

void ClearAllRecords() {
  for (uint16_t id : GetRenderModeIds()) FindRenderMode(id)->ClearRecords();
}

void RunFrames(benchmark::State& state, bool render) {
  ClearDeviceServices();
  InstallRenderModeService();
  InstallDrawPassService();
  if (!vorn_bench::StartRecordingDevice(state, 640, 480)) return;
  CD3D8& d3d = CD3D8::GetInstance();
  {
    const CMesh8 mesh = SmallMesh();
    VTL::smart_ptr<CFrame> root = BuildScene(mesh);
    VTL::smart_ptr<CFrame> eye = CreateFrame("Camera", Translation(0.0f, 0.0f, -10.0f));
    CCamera camera;
    camera.SetPerspective(1.0f, 1000.0f, 45.0f, 640, 480);
    camera.Update(*eye);
    IDirect3DDevice8* device = d3d.device.get();

    root->Draw(camera);  // the first frame fills every vertex buffer
    size_t queued = 0;
    for (uint16_t id : GetRenderModeIds()) {
      if (auto* mode = dynamic_cast<CRenderMode*>(FindRenderMode(id))) queued += mode->GetRecords().size();
    }
    device->BeginScene();
    RenderAllModes();
    device->EndScene();
    ClearAllRecords();
    platform::ClearD3DCalls();

    platform::SetD3DCallLogging(false);  // the SDK's work, not the call log's
    for (auto _ : state) {
      root->SetDirty();  // every world matrix recomputed, as when the whole scene moves
      if (render) {
        device->BeginScene();
        root->Draw(camera);
        RenderAllModes();
        device->EndScene();
      } else {
        root->Draw(camera);
        state.PauseTiming();
        ClearAllRecords();
        state.ResumeTiming();
      }
    }
    platform::SetD3DCallLogging(true);
    state.counters["frames_in_tree"] = 1 + Branches + Branches * LeavesPerBranch;
    state.counters["records_queued"] = static_cast<double>(queued);
  }
  d3d.Terminate();
  ClearDeviceServices();
  platform::ClearD3DCalls();
  platform::SetD3DBackend(std::nullopt);
}

// CFrame::Draw of the root: the tree walk, world matrices, culling and queueing.
void BM_SceneDrawTree(benchmark::State& state) { RunFrames(state, false); }
// The whole frame: the tree walk, then the render modes drawing on the device.
void BM_SceneDrawAndRender(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_SceneDrawTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneDrawAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
