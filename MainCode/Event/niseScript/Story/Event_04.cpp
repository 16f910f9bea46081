// The tremor: a light quake, the hero's silence, then a long heavy one under
// which the picture goes dark; he comes to on the floor above.
#include <string>

#include "Event/TEventCameraCommands.h"
#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0;
constexpr uint32_t QuakeSound = 32;

// The shakes play no sound of their own: the rumbles are filed beside them,
// so that the long quake can rumble more than once.
uint32_t SilentShake(float amplitude, uint16_t frames) {
  return File(new TShakeCameraCommand(amplitude, frames, 0));
}

}  // namespace

void Event_04(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_04");
  const SceneCast cast = OpenScene({Hero}, {}, /*forbidMap=*/true);
  SetMotion(cast.Object(0), 0, 1);
  TEventActor* H = MakeActor(cast.Object(0), 1);

  CameraOn();
  Shot({91.208f, 2.234f, -113.977f}, {88.361f, 1.2f, -109.413f});
  FadeIn();
  Barrier();
  SilentShake(0.05f, 120);
  Sound(QuakeSound);
  Barrier();

  const uint32_t slideIn = ActorIn(H);
  Speaker("ミルドーレ");
  WindowIn();
  // The silence types once H has slid in; no barrier stands between them.
  WaitFor(EventChannelMessage, slideIn);
  Line(";20、;5、;5、;5。");
  PageEnd();
  Barrier();
  ActorOut(H);
  Barrier();
  WindowOut();
  Barrier();

  // The long quake rumbles four times, 40 frames apart, and the picture
  // darkens 160 frames in while it still shakes.
  SilentShake(0.2f, 240);
  for (int rumble = 0; rumble < 4; ++rumble) {
    Sound(QuakeSound);
    Pause(40);
  }
  FadeOut();
  Barrier();
  CameraOff();
  Pause(40);
  Barrier();

  StopField();
  SceneChange("dun03_03_00.bmap", 1000, SceneDungeon);
  FadeIn();
  ReleaseField();
  PanelIn();
}

}  // namespace niseScript
