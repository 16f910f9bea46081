// The stage of the event benchmarks that play actors: the recording device
// with the interface packs, the game font and an input, the event manager's
// "Scene", "Camera" and "Target" frames, and a current camera over them (an
// actor stands in front of it). Everything is released when it goes.
#pragma once

#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include "Camera/CurrentCamera.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Map/TMapCollision.h"
#include "dx/dx8_3d/vornFont8.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "support/interface_bench.h"

namespace vorn_bench {

class EventStage {
 public:
  // False (and the benchmark skipped) when the device or the packs fail.
  bool Start(benchmark::State& state) {
    using namespace vornSDK;
    if (!StartWithInterfacePacks(state, dir)) return false;
    started = true;
    GameFontId = DX8::CreateTextCache(DX8::CFont8(6, 12, "ＭＳ ゴシック"), 512, 512);
    SharedInput = VTL::smart_ptr<AppFrame::CInput>(new AppFrame::CInput("", 2));
    FieldStopFlag = 0;
    TEventManager& events = *GetEventManager();
    scene = DX8::CreateFrame("Scene", Identity());
    eye = DX8::CreateFrame("Camera", Identity());
    target = DX8::CreateFrame("Target", Identity());
    events.SetScene(scene);
    events.SetCameraFrames(eye, target);
    SetCurrentCamera(VTL::smart_ptr<TCamera>(new TCamera(
        eye, target, &sdkCamera, TCamera::NearDistance,
        TCamera::FarDistance, TCamera::NearElevation, TCamera::FarElevation,
        VTL::smart_ptr<TMapCollision>(
            new TMapCollision(VTL::smart_ptr<DX8::CCollisionMesh>(new DX8::CCollisionMesh), 2.5f, 2.5f)))));
    return true;
  }
  ~EventStage() {
    if (!started) return;
    ReleaseEventManager();
    ReleaseMessageWindow();
    ReleaseCurrentCamera();
    SharedInput.reset();
    vornSDK::DX8::ReleaseTextCaches();
    vornSDK::DX8::CD3D8::GetInstance().Terminate();
  }

  static D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
  }

  vorn_test::TempDir dir;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene, eye, target;
  vornSDK::DX8::CCamera sdkCamera;
  bool started = false;
};

}  // namespace vorn_bench
