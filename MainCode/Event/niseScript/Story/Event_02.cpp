// The thieves' ambush: the band's spokesman stops the hero, four more close
// in and the picture shatters into the fight on its event map; the fight's
// leader, beaten down to a fifth, ends it with a voice in the dark.
#include <string>

#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Event/TEventManager.h"
#include "Event/niseScript/Story/ScriptedFight.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"
#include "Sound/TSoundManager.h"

namespace niseScript {

namespace {

constexpr uint32_t Spokesman = 50001;
constexpr uint32_t Thief = 3021;

const char* const Stranger = "？？？";
const char* const Milldore = "ミルドーレ";
const char* const Band = "風雲一派";
const char* const Underling = "ラーショの部下";

// The four who close in at the end: each waits its own frames, then walks.
struct Closer {
  uint32_t number;
  uint16_t wait;
  uint32_t point;
};
constexpr Closer Closers[] = {{50002, 3, 102}, {50003, 6, 103}, {50004, 0, 104}, {50005, 4, 105}};

}  // namespace

void Event_02(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_02");
  const FaceOff scene = OpenFaceOff(Spokesman, {29.049f, 1.356f, -80.969f}, {33.5f, 1.2f, -76.3f});
  TEventActor* H = scene.heroActor;
  TEventActor* B = scene.speakerActor;
  Barrier();
  FadeIn();
  Barrier();
  Walk(scene.speaker, 101);
  SetMotion(scene.speaker, 0, 1);
  Barrier();
  Pause(40);
  ActorIn(H);
  ActorIn(B);

  Page(Stranger, {";20お前が;60ミルドーレだな？"}, EndsWithPageBreak);
  Speaker(Milldore);
  WindowIn();
  Lines({";20俺のことを知っているようだな。", ";20お前たちは何者だ？"});
  PageBreak();
  Speaker(Stranger);
  WindowIn();
  Lines({";20俺たちか？", ";20俺たちは盗賊団、風雲一派（ふううんいっぱ）さ。"});
  PageBreak();
  Speaker(Milldore);
  WindowIn();
  Lines({";20盗賊が俺に何の用だ？", ";20あいにく、盗られて困るような物は持っていないぞ。"});
  PageBreak();

  Speaker(Band);
  WindowIn();
  Barrier();
  Gesture(B, 6);
  Barrier();
  Line(";20ククク;5、;5、;5。");
  PageEnd();
  Lines({";20いいや、あるさ。", ";20俺たちが欲しいのはな;5、;5、;5。"});
  Barrier();
  Gesture(B, 8);
  ToIdle(B);
  Barrier();
  Line(";20ミルドーレ、お前の命だよ！");
  PageBreak();

  Speaker(Milldore);
  WindowIn();
  Lines({";40……;20いいだろう。", ";20取れるものなら、取ってみろ。"});
  PageBreak();

  Speaker(Underling);
  WindowIn();
  RunOn(";20これもラーショのお頭の命令でな。;15");
  Barrier();
  niseScript::ActorMotion(B, 18, 1, 1);
  ToIdle(B);
  Line("悪く思うなよ。");
  Barrier();
  PageEnd();
  Barrier();
  Pause(20);

  ActorOut(H);
  ActorOut(B);
  Barrier();
  WindowOut();
  CameraMove(100, {28.345f, 3.766f, -82.524f}, {33.5f, 1.2f, -76.3f});
  for (const Closer& closer : Closers) {
    TEventObject* thief = FindObject(closer.number);
    ObjectWaits(thief, closer.wait);
    Walk(thief, closer.point);
    SetMotion(thief, 0, 1);
  }
  Barrier();
  Pause(80);
  Smash();
  SceneChange("id_02_01.bmap", 0, SceneDungeon);
}

void Event_02_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_02_01");
  OpenFight();
  CountDefeat(Thief);
  SpawnLeader(FightWatcher, Thief, 3, 101, EndsAtFifth, 0);
  SpawnBand(Thief, 2, 102, 107);
  PanelIn();
}

void Event_02_01_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_02_01_01");
  GetSoundManager()->SetSceneBgm("");
  DrawWindowOverInterface();
  StopFieldNow();
  // An attack queued during the fight must not start once the field moves again.
  if (TCharacter* hero = GetEventManager()->GetHero()) {
    hero->GetButtonEvent().ClearAttackQueue();
  } else {
    ReportMissingOnce("no hero held; no attack queue to empty");
  }

  StopField();
  Pause(80);
  FadeOut();
  Pause(40);
  WindowOnlyIn();
  Line(";40……;20今日のところは、これで引き上げてやる。");
  PageEnd();
  WaitFor(EventChannelMain, WindowOut());
  SceneChange("dun03_00_02.bmap", 1000, SceneDungeon);
  ReleaseField();
  FadeIn();
}

}  // namespace niseScript
