// An event of 2,000 commands over all seven channels (object, actor and
// message-window waits, type-out with pause codes, clears, dispatcher waits,
// camera and main-queue waits, waits for other commands and barriers) beside
// 300 filed idle event objects, run frame by frame to its end as the field
// loops run it. The figure is the CPU time per frame.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include <vector>

#include "Camera/CurrentCamera.h"
#include "Event/TEventActor.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Map/TMapCollision.h"
#include "characters/character_fixture.h"
#include "dx/dx8_3d/vornFont8.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "support/interface_bench.h"

namespace {

using namespace vornSDK;
using Command = VTL::smart_ptr<TEventCommand>;

constexpr uint32_t IdleObjects = 300;
constexpr uint32_t Groups = 200;  // of ten commands

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// One group of ten commands, ending with a barrier.
void FileGroup(TEventManager& events, TEventActor* actor, uint32_t group) {
  TEventObject* object = events.GetEventObject(1 + group % IdleObjects);
  const uint32_t objectWait = events.AddCommand(Command(new TWaitCommand(object, 0)));
  events.AddCommand(Command(new TWaitForCommand(actor, objectWait)));
  const uint32_t message = events.AddCommand(Command(new TMessageCommand(";2あいう;1えお", 1)));
  events.AddCommand(Command(new TClearMessageCommand));
  events.AddCommand(Command(new TWaitCommand(EventChannelDispatch, 1)));
  events.AddCommand(Command(new TWaitCommand(EventChannelCamera, 0)));
  events.AddCommand(Command(new TWaitCommand(EventChannelMain, 1)));
  events.AddCommand(Command(new TWaitForCommand(EventChannelMain, message)));
  events.AddCommand(Command(new TWaitCommand(EventChannelMessage, 0)));
  events.AddCommand(Command(new TWaitCommand(EventChannelBarrier, 0)));
}

void EventFrames(benchmark::State& state) {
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
  // The actor stands in front of the current camera, a copy of a figure's model.
  DX8::CCamera sdkCamera;
  SetCurrentCamera(VTL::smart_ptr<TCamera>(new TCamera(
      eye, target, &sdkCamera, TCamera::NearDistance, TCamera::FarDistance, TCamera::NearElevation,
      TCamera::FarElevation,
      VTL::smart_ptr<TMapCollision>(new TMapCollision(VTL::smart_ptr<DX8::CCollisionMesh>(new DX8::CCollisionMesh), 2.5f, 2.5f)))));
  DX8::CMesh8 mesh = character_test::MotionMesh({10});
  const VTL::smart_ptr<TCharacter> figure = character_test::MakeCharacter(
      scene, {0, 0, 0}, 0.5f, TCharacter::RankEventFigure, &mesh, character_test::PartCloth());
  for (uint32_t number = 1; number <= IdleObjects; ++number) {
    events.AddEventObject(VTL::smart_ptr<TEventObject>(new TEventObject(number)));
  }
  uint64_t frames = 0;
  for (auto _ : state) {
    events.EventCameraOn();
    TEventActor* actor = CreateEventActor(&figure->GetModel(), TEventActor::LeftSide);
    events.BeginEvent();
    for (uint32_t group = 0; group < Groups; ++group) FileGroup(events, actor, group);
    while (events.IsEventRunning()) {
      events.Update();
      events.TakeSceneRequest();
      ++frames;
    }
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["cpu_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ReleaseEventManager();
  ReleaseMessageWindow();
  ReleaseCurrentCamera();
  SharedInput.reset();
  DX8::ReleaseTextCaches();
  DX8::CD3D8::GetInstance().Terminate();
}
BENCHMARK(EventFrames)->Unit(benchmark::kMillisecond);

}  // namespace
