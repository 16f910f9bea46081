// The girl who runs off from the young man, in two forms: unnamed, her
// answer only dots, and named, her words before she goes. Each is shot from
// its own place and leaves the hero on the town square at its own entry.
// The hero takes no part: his model is out of the scene.
#include <string>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TWaitCommands.h"
#include "Event/niseScript/SceneSteps.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"
#include "EventCommand/TCharacterCommands.h"
#include "EventCommand/TGameStateCommands.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0, Girl = 50001, Youth = 50002;
constexpr uint32_t RunStart = 1, RunLoop = 2;
constexpr float SlowStep = 0.005f;
constexpr uint16_t OpeningMove = 200;
constexpr const char* Square = "twn00f_00_00a.bmap";

constexpr const char* Unknown = "？？？";
constexpr const char* GirlPlate = "ニスティ";
constexpr const char* YouthPlate = "アレン";

// Her silence: the lead-in, eleven dots five frames apart, the full stop.
constexpr const char* Silence = ";20・;5・;5・;5・;5・;5・;5・;5・;5・;5・;5・;5。";
constexpr const char* CallsHerUnnamed = ";40ニスティ！";
constexpr const char* HadEnough = ";20もう、;15たくさんなの。;20";
constexpr const char* GoesAlone = ";20ここからは、;15あたし一人で行くから！";
constexpr const char* CallsAfterHer = ";40ニスティ！;15待てよ！";

struct Runaway {
  TEventObject* girl = nullptr;
  TEventActor* girlActor = nullptr;   // side 0, the right
  TEventActor* youthActor = nullptr;  // side 1, the left
};

// The screen covered, a fresh camera, both holding their motions, the hero
// standing out of the scene, the two figures made.
Runaway OpenRunaway() {
  using namespace story;
  const SceneCast cast = OpenScene({Girl, Youth}, {}, /*forbidMap=*/false);
  TEventObject* hero = FindObject(Hero);
  SetMotion(hero, 0, 1);
  if (hero != nullptr) hero->GetCharacter()->GetModel().RemoveFromScene();
  Runaway scene;
  scene.girl = cast.Object(0);
  scene.girlActor = MakeActor(cast.Object(0), 0);
  scene.youthActor = MakeActor(cast.Object(1), 1);
  ToIdle(scene.girlActor);
  CameraOn();
  return scene;
}

// The slow fade-in together with the camera's first move.
void OpeningShot(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& toEye,
                 const D3DXVECTOR3& toTarget) {
  using namespace story;
  Shot(eye, target);
  Barrier();
  SlowFadeIn(SlowStep);
  CameraMove(OpeningMove, toEye, toTarget);
  Barrier();
}

uint32_t RunTo(TEventObject* girl, uint32_t point) {
  if (girl == nullptr || !HasPoint(point) || !HasMotion(girl, RunStart) || !HasMotion(girl, RunLoop)) return NoSerial;
  return File(new TMoveToPointCommand(girl, point, RunStart, RunLoop));
}

// She turns to the first point and runs its way; the answer is the serial
// of her first run, which the young man waits for.
uint32_t RunOff(TEventObject* girl, std::initializer_list<uint32_t> points) {
  story::TurnToFacing(girl, *points.begin());
  uint32_t first = NoSerial;
  for (const uint32_t point : points) {
    const uint32_t serial = RunTo(girl, point);
    if (first == NoSerial) first = serial;
  }
  story::SetMotion(girl, 0, 1);
  return first;
}

// Once she has reached her first point his figure slides in again and the
// window goes on beside her run.
void CallAfter(const Runaway& scene, uint32_t firstRun, const char* plate) {
  using namespace story;
  if (scene.youthActor != nullptr) File(new TWaitForCommand(scene.youthActor, firstRun));
  WaitFor(EventChannelMessage, firstRun);
  ActorIn(scene.youthActor);
  Speaker(plate);
  WindowIn();
}

// Both figures slide in under the plate as the window opens.
void BothIn(const Runaway& scene, const char* plate) {
  using namespace story;
  ActorIn(scene.girlActor);
  ActorIn(scene.youthActor);
  Speaker(plate);
  WindowIn();
}

// Both figures out, then the window, before she runs.
void BothOut(const Runaway& scene) {
  using namespace story;
  Barrier();
  ActorOut(scene.girlActor);
  ActorOut(scene.youthActor);
  Barrier();
  WindowOut();
  Barrier();
}

// A slow fade to black, the square at the entry, its own quick fade-in.
void LeaveForSquare(uint32_t entry) {
  using namespace story;
  QueueMusic("");
  File(new TScreenFadeCommand(0, 1.0f, SlowStep, 0));
  SceneChange(Square, entry, SceneTown);
  FadeIn();
  PanelIn();
}

}  // namespace

void Event_60(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_60");
  const Runaway scene = OpenRunaway();
  OpeningShot({47.221f, 1.789f, -108.713f}, {40.955f, 1.2f, -109.965f}, {39.517f, 3.132f, -108.615f},
              {32.34f, 0.877f, -115.867f});
  BothIn(scene, Unknown);
  frame::Pose(scene.girlActor, 11);
  Line(Silence);
  frame::Unpose(scene.girlActor, 13);
  PageEnd();
  BothOut(scene);

  const uint32_t firstRun = RunOff(scene.girl, {1, 2, 3});
  CallAfter(scene, firstRun, Unknown);
  Line(CallsHerUnnamed);
  PageEnd();
  Barrier();
  ActorOut(scene.youthActor);
  Barrier();
  WindowOut();
  Barrier();
  LeaveForSquare(4000);
}

void Event_61(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_61");
  const Runaway scene = OpenRunaway();
  OpeningShot({27.6f, 1.31f, -57.759f}, {26.308f, 1.152f, -70.059f}, {26.506f, 1.762f, -71.243f},
              {23.118f, 1.035f, -78.854f});
  BothIn(scene, GirlPlate);
  Line(HadEnough);
  Line(GoesAlone);
  PageEnd();
  BothOut(scene);

  const uint32_t firstRun = RunOff(scene.girl, {1, 2});
  CallAfter(scene, firstRun, YouthPlate);
  Line(CallsAfterHer);
  WaitButton();
  // No barriers here: his figure leaves once the page is cleared, the window
  // once his figure is out.
  const uint32_t cleared = ClearWindow();
  if (scene.youthActor != nullptr) File(new TWaitForCommand(scene.youthActor, cleared));
  const uint32_t left = ActorOut(scene.youthActor);
  WaitFor(EventChannelMessage, left);
  WindowOut();
  Barrier();
  LeaveForSquare(4001);
}

}  // namespace niseScript
