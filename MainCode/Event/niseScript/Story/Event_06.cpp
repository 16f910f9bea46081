// The demon シルヴィル: a noise, a slow brightening and a roar wake it where
// the hero stands; it takes him for its sacrifice, the picture shatters into
// the fight, and 80 frames after it fell the screen darkens. On its own map
// it retreats, warning of the time of awakening, in a white flash under ten
// shakes, and the hero is left wondering in the dark of the next map.
#include <string>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Story/ScriptedFight.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"
#include "EventCommand/TMapEffectCommand.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0;
constexpr uint32_t Demon = 50001;
// What stands where the demon wakes; the scene takes it away at once.
constexpr uint32_t Seal = 50002;
constexpr uint32_t DemonMonster = 3060;
constexpr uint32_t AwakeningGlow = 596;
// The fade cover's colours.
constexpr uint32_t White = 0xFFFFFF, Black = 0x000000;

const char* const Milldore = "ミルドーレ";

// The cuts to the hero and to the demon, on both maps.
const D3DXVECTOR3 HeroEye{58.359f, 1.918f, -41.577f}, HeroTarget{60.206f, 0.977f, -45.819f};
const D3DXVECTOR3 DemonEye{63.505f, 2.153f, -43.574f}, DemonTarget{62.019f, 1.119f, -40.781f};

// Hidden at once, before any command plays (null when the map lacks it).
void HideNow(uint32_t number) {
  if (TEventObject* object = FindPlainObject(number)) object->Hide();
}

// The glow plays once, at once, at the object's place.
uint32_t Glow(TEventObject* object) {
  if (object == nullptr) return NoSerial;
  TMapEffectEntry glow;
  glow.effectId = AwakeningGlow;
  glow.factor = 1.0f;
  glow.playsLeft = 1;
  return File(new TMapEffectCommand(object, false, 0, {glow}));
}

// A cut, a barrier, 20 frames: the next speaker starts after the cut.
void CutAndBreathe(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
  story::Cut(eye, target);
  story::Barrier();
  story::Pause(20);
}

// The demon's page after a hero's: the plate gone, a breath, the cut to it.
void ToTheDemon() {
  story::Barrier();
  story::Pause(20);
  CutAndBreathe(DemonEye, DemonTarget);
}

// The hero's plate back on the open window, then his lines.
void HeroSpeaks(std::initializer_list<std::string_view> lines) {
  story::Speaker(Milldore);
  story::PlateIn();
  story::Barrier();
  Lines(lines);
  story::PageEnd();
}

}  // namespace

void Event_06(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_06");
  const SceneCast cast = OpenScene({Demon, Hero}, {}, /*forbidMap=*/true);
  HideNow(Demon);
  HideNow(Seal);
  SetMotion(cast.Object(1), 0, 1);
  TEventActor* H = MakeActor(cast.Object(1), 1);
  TEventObject* demon = cast.Object(0);

  CameraOn();
  Shot({60.647f, 2.418f, -41.213f}, {60.206f, 0.977f, -45.819f});
  FadeIn();
  Barrier();
  Pause(40);
  const uint32_t slideIn = ActorIn(H);
  Speaker(Milldore);
  WindowIn();
  // The first line types once H has slid in; no barrier stands between them.
  WaitFor(EventChannelMessage, slideIn);
  Lines({";20うっ！？", ";20な;5、;5、;5、;15何だ、これは？"});
  PageEnd();
  Barrier();
  ActorOut(H);
  Barrier();
  WindowOut();
  FadeOut();
  Barrier();

  // The awakening: the glow where the demon will stand while the view glides
  // toward it, under the noise and a slow brightening.
  Shot({60.204f, 1.882f, -46.764f}, {61.866f, 1.091f, -40.549f});
  Pause(40);
  Glow(demon);
  CameraMove(240, {61.965f, 2.153f, -43.944f}, {62.019f, 1.119f, -40.781f});
  AmbientSound("noise07.ogg");
  SlowFadeIn(0.005f);
  Barrier();

  // The demon's pages show no plate.
  WindowOnlyIn();
  Barrier();
  Shake(0.4f, 60);
  ShowObject(demon, true);
  SetMotion(demon, 28, 0);
  Line(";20グオオオオオォォォッ！");
  Barrier();
  MusicOut();
  PageEnd();
  Barrier();
  Pause(20);

  CutAndBreathe(HeroEye, HeroTarget);
  HeroSpeaks({";20ぐっ;5、;5、;5、;15今のは何だ？"});
  Barrier();
  PlateOut();
  Barrier();

  ToTheDemon();
  Line(";40ワレコソハ　マジン;15シルヴィル;5、;5、;5、;20");
  PageEnd();
  Lines({";20ニンゲンヨ;5、;5、;5、;20", ";20ワガ　フウインヲ　トキハナッタノハ;5、;5、;5、;20", ";20キサマカ？"});
  PageEnd();
  Barrier();
  Pause(20);

  CutAndBreathe(HeroEye, HeroTarget);
  Barrier();
  HeroSpeaks({";40封印;5、;5、;5？", ";20何のことだ;5、;5、;5、;15俺は知らない。"});
  Barrier();
  PlateOut();
  Barrier();

  ToTheDemon();
  Lines({";20ドウヤラ　キサマデハ　ナイヨウダナ;5、;5、;5、;20", ";20ナラバ　ワガ　フッカツノ　イケニエトシテ;5、;5、;5、;20",
         ";20ソノ　カラダヲ　ササゲヨ;5、;5、;5、;20"});
  PageEnd();
  Barrier();
  Pause(20);

  CutAndBreathe({60.647f, 2.418f, -41.213f}, {60.206f, 0.977f, -45.819f});
  Barrier();
  HeroSpeaks({";40くっ;5、;5、;5。"});
  WindowOut();
  Barrier();
  Smash();
  SceneChange("id_06_01.bmap", 0, SceneDungeon);
}

void Event_06_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_06_01");
  OpenFight();
  SpawnLeader(FightWatcher, DemonMonster, 9, 100, EndsWhenFallen, FallenCountdown);
  PanelIn();
}

void Event_06_01_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_06_01_01");
  CloseFightInto("id_06_02.bmap", 0, SceneTown);
}

void Event_06_02(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_06_02");
  const SceneCast cast = OpenScene({Demon, Hero}, {}, /*forbidMap=*/true);
  TEventObject* demon = cast.Object(0);
  TEventObject* hero = cast.Object(1);
  SetMotion(hero, 0, 1);
  SetMotion(demon, 29, 0);
  TEventActor* H = MakeActor(hero, 1);

  CameraOn();
  Shot({64.371f, 1.996f, -42.454f}, {62.476f, 0.885f, -40.625f});
  SlowFadeIn(0.01f);
  Barrier();
  Pause(40);
  Barrier();

  WindowOnlyIn();
  Barrier();
  Shake(0.4f, 60);
  Line(";20グウゥ;5、;5、;5グオオォォッ！");
  Barrier();
  PageEnd();
  Barrier();
  Pause(20);

  CutAndBreathe(HeroEye, HeroTarget);
  Speaker(Milldore);
  PlateIn();
  Barrier();
  Line(";20この世界は、お前のような者のいる場所じゃない。;20");
  Barrier();
  Motion(hero, 19);
  Barrier();
  Line(";20闇へ帰れ！;20");
  Barrier();
  Motion(hero, 21);
  SetMotion(hero, 0, 1);
  PageEnd();
  Barrier();
  PlateOut();
  Barrier();
  Barrier();
  Pause(20);

  CutAndBreathe({62.023f, 2.089f, -44.175f}, {62.022f, 0.528f, -39.664f});
  Line(";20バカナ;5、;5、;5、;15コノ　ワレガ;5、;5、;5、;20");
  Barrier();
  Motion(demon, 30);
  Line(";20ダガ;5、;5、;5、;15メザメノ;5、;5、;5、;15トキハ;5、;5、;5、;15チカイ;5、;5、;5、;20");
  PageEnd();
  Barrier();
  WindowOut();
  Barrier();

  // The flash: the cover turns white, and the demon's last motion, the slow
  // fade to white and nine short shakes run side by side.
  FadeColour(White);
  Barrier();
  Pause(20);
  Barrier();
  SlowFadeOut(0.01f);
  Motion(demon, 31);
  for (int shake = 0; shake < 9; ++shake) Shake(0.4f, 20);
  Barrier();
  // Gone under the white; the cover is black again once it has cleared.
  ShowObject(demon, false);
  Cut({60.646f, 1.918f, -41.227f}, {59.965f, 0.977f, -45.804f});
  Pause(160);
  FadeIn();
  FadeColour(Black);
  Barrier();
  Pause(20);

  ActorIn(H);
  Speaker(Milldore);
  WindowIn();
  Barrier();
  // The view draws back while he wonders; the figure goes once it is there.
  CameraMove(160, {64.32f, 3.409f, -34.668f}, {59.979f, 0.997f, -45.707f});
  Lines({";20目覚めの時;5、;5、;5、;15だと？", ";20この場所で;5、;5、;5、;15一体何が起きているんだ？"});
  PageEnd();
  Barrier();
  ActorOut(H);
  Barrier();
  WindowOut();

  Pause(80);
  FadeOut();
  SceneChange("id_07.bmap", 0, SceneTown);
}

}  // namespace niseScript
