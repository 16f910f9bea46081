// One call of a scene built with the script kit: a conversation of 25
// four-line pages with plate changes, gestures, poses and pauses (about 460
// commands) between two figures, the filing log off. The figure is the CPU
// time of one call; the filed event is dropped between calls.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include "Camera/CurrentCamera.h"
#include "Event/TEventActor.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Event/niseScript/Talk/ConversationFrame.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Map/TMapCollision.h"
#include "characters/character_fixture.h"
#include "dx/dx8_3d/vornFont8.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "support/interface_bench.h"

namespace {

using namespace vornSDK;

constexpr uint32_t Partner = 50005;
constexpr int Pages = 25;

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

void TwentyFivePages() {
  using namespace niseScript;
  ScriptRun run("ScriptSceneBenchmark");
  frame::Conversation talk = frame::Prologue(Partner);
  frame::Opening("カル");
  for (int page = 0; page < Pages; ++page) {
    frame::PlateChange(page % 2 == 0 ? "ミルドーレ" : "カル");
    frame::Gesture(talk.partnerActor, 9, 1);
    frame::Page({";20そういえば、;15この町の北には", "古い塔があってな。", ";20昔から誰も近づかねえんだ。",
                 "気をつけろよ。;20"});
    frame::Pose(talk.heroActor, 6);
    frame::Pause(10);
    frame::Barrier();
  }
  frame::LastPage({";20じゃあな。"});
  frame::Epilogue(talk);
}

void ScriptScene(benchmark::State& state) {
  vorn_test::TempDir dir;
  if (!vorn_bench::StartWithInterfacePacks(state, dir)) return;
  GameFontId = DX8::CreateTextCache(DX8::CFont8(6, 12, "ＭＳ ゴシック"), 512, 512);
  SharedInput = VTL::smart_ptr<AppFrame::CInput>(new AppFrame::CInput("", 2));
  FieldStopFlag = 0;

  TEventManager& events = *GetEventManager();
  const VTL::smart_ptr<DX8::CFrame> scene = DX8::CreateFrame("Scene", Identity());
  const VTL::smart_ptr<DX8::CFrame> eye = DX8::CreateFrame("Camera", Identity());
  const VTL::smart_ptr<DX8::CFrame> target = DX8::CreateFrame("Target", Identity());
  events.SetScene(scene);
  events.SetCameraFrames(eye, target);
  DX8::CCamera sdkCamera;
  SetCurrentCamera(VTL::smart_ptr<TCamera>(new TCamera(
      eye, target, &sdkCamera, TCamera::NearDistance, TCamera::FarDistance, TCamera::NearElevation,
      TCamera::FarElevation,
      VTL::smart_ptr<TMapCollision>(new TMapCollision(VTL::smart_ptr<DX8::CCollisionMesh>(new DX8::CCollisionMesh), 2.5f, 2.5f)))));
  // Figures of twelve motions, so that every gesture and pose is filed.
  DX8::CMesh8 mesh = character_test::MotionMesh(std::vector<uint16_t>(12, 10));
  for (const uint32_t number : {0u, Partner}) {
    const VTL::smart_ptr<TCharacter> figure = character_test::MakeCharacter(
        scene, {static_cast<float>(number % 7), 0, 2}, 0.5f, TCharacter::RankEventFigure, &mesh,
        character_test::PartCloth());
    events.AddEventObject(VTL::smart_ptr<TEventObject>(new TEventObject(number, figure)));
  }
  size_t filed = 0;
  for (auto _ : state) {
    TwentyFivePages();
    state.PauseTiming();
    filed = events.GetPendingCount();
    // The event dropped unplayed: its commands, then its end releases the actors.
    events.HoldEvent();
    events.BeginEvent();
    events.Update();
    state.ResumeTiming();
  }
  state.counters["commands"] = static_cast<double>(filed);
  ReleaseEventManager();
  ReleaseMessageWindow();
  ReleaseCurrentCamera();
  SharedInput.reset();
  DX8::ReleaseTextCaches();
  DX8::CD3D8::GetInstance().Terminate();
}
BENCHMARK(ScriptScene)->Unit(benchmark::kMillisecond);

}  // namespace
