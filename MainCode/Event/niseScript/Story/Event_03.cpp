// The Guardian: the hero meets it, the picture shatters into the fight, and
// 80 frames after it fell the music fades and the next floor comes.
#include <string>

#include "Event/TEventManager.h"
#include "Event/niseScript/Story/ScriptedFight.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0;
constexpr uint32_t Figure = 50001;
constexpr uint32_t Guardian = 3030;

}  // namespace

void Event_03(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_03");
  const SceneCast cast = OpenScene({Figure, Hero}, {}, /*forbidMap=*/true);
  SetMotion(cast.Object(1), 0, 1);
  TEventActor* H = MakeActor(cast.Object(1), 1);

  CameraOn();
  Shot({109.967f, 1.668f, -72.639f}, {112.0f, 1.202f, -77.0f});
  FadeIn();
  Barrier();
  Pause(40);
  const uint32_t slideIn = ActorIn(H);
  Speaker("ミルドーレ");
  WindowIn();
  // The line types once H has slid in; no barrier stands between them.
  WaitFor(EventChannelMessage, slideIn);
  Line(";20こいつが;15ガーディアンか;15、;5、;5、;5。");
  PageEnd();
  Barrier();
  ActorOut(H);
  Barrier();
  WindowOut();
  Barrier();
  CameraMove(40, {112.236f, 1.628f, -82.059f}, {112.341f, 1.2f, -86.94f});
  Barrier();
  Pause(40);
  Smash();
  SceneChange("id_03_01.bmap", 0, SceneDungeon);
}

void Event_03_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_03_01");
  OpenFight();
  SpawnLeader(FightWatcher, Guardian, 5, 100, EndsWhenFallen, FallenCountdown);
  PanelIn();
}

void Event_03_01_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_03_01_01");
  StopFieldNow();
  MusicOut();
  FadeOut();
  SceneChange("dun03_02_00.bmap", 1000, SceneDungeon);
  FadeIn();
  ReleaseField();
}

}  // namespace niseScript
