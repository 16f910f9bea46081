// The band leader: ラーショ of the 風雲一派 walks in, names himself and sets
// his eight men on the hero; beaten down to a fifth, he is left on his own
// map, begs, offers what he carries and goes.
#include <string>

#include "Event/TEventManager.h"
#include "Event/niseScript/Story/ScriptedFight.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "EventCommand/TItemCommands.h"
#include "Event/niseScript/niseScript.h"

namespace niseScript {

namespace {

// The leader goes by two numbers: this one is the map object that talks before and after the
// fight, the next is the monster spawned for the fight itself.
constexpr uint32_t Leader = 50001;
constexpr uint32_t LeaderMonster = 3020;
constexpr uint32_t Henchman = 3021;
constexpr uint32_t LeadersGift = 9501;

// His plate until he has given his name; from his next page on it is Rasho.
const char* const Stranger = "？？？";
const char* const Milldore = "ミルドーレ";
const char* const Rasho = "【雷鳴剣】のラーショ";

// Barrier, the gesture, barrier: the lines after it wait for the gesture.
void GestureAlone(TEventActor* actor, uint32_t motion) {
  story::Barrier();
  story::Gesture(actor, motion);
  story::Barrier();
}

// Barrier, the closing gesture, back to idle, barrier.
void CloseGesture(TEventActor* actor, uint32_t motion) {
  story::Barrier();
  story::Gesture(actor, motion);
  story::ToIdle(actor);
  story::Barrier();
}

// The motion the times with the loop byte set, then idle; the next line
// types while it plays.
void Fidget(TEventActor* actor, uint32_t motion, uint16_t times) {
  // No barrier is filed here, so a caller whose next step must wait for the motion has to file its
  // own.
  ActorMotion(actor, motion, times, 1);
  story::ToIdle(actor);
}

}  // namespace

void Event_05(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_05");
  const FaceOff scene = OpenFaceOff(Leader, {84.278f, 2.715f, -133.876f}, {87.106f, 1.2f, -128.935f});
  TEventActor* A = scene.heroActor;
  TEventActor* B = scene.speakerActor;
  FadeIn();
  // The idle motion queues behind the walk, and the barrier holds the talk until he has arrived.
  Walk(scene.speaker, 1);
  SetMotion(scene.speaker, 0, 1);
  Barrier();
  Pause(40);
  ActorIn(A);
  const uint32_t bIn = ActorIn(B);

  Speaker(Stranger);
  WindowIn();
  // Only the message channel waits for B's slide, so the window can open meanwhile but the first
  // line cannot type early.
  WaitFor(EventChannelMessage, bIn);
  // A number after a semicolon is a wait in frames: 40 before the first word, then three dots 5
  // frames apart.
  Lines({";40貴様が;5、;5、;5ミルドーレか？;20", ";20俺の部下どもが、ずいぶんと世話になったそうだな。;20"});
  // PageBreak closes a page when the other man speaks next; PageEnd is used where the same speaker
  // goes on or the talk stops.
  PageBreak();

  Speaker(Milldore);
  WindowIn();
  GestureAlone(A, 6);
  RunOn(";20あいつらをけしかけたのは、お前か;5、;5、;5。");
  CloseGesture(A, 8);
  PageBreak();

  Speaker(Stranger);
  WindowIn();
  Lines({";20そうだ。;20", ";20俺が風雲一派の頭、;15【雷鳴剣】のラーショよ。"});
  PageBreak();

  Speaker(Milldore);
  WindowIn();
  Barrier();
  Pause(20);
  Barrier();
  Fidget(A, 9, 1);
  Line(";20聞いたことのない名だな;5、;5、;5。");
  Barrier();
  Line(";20その頭が、なぜ俺の命を狙う？;20");
  PageBreak();

  Speaker(Rasho);
  WindowIn();
  Lines({";20貴様に話してやる義理はない。;20", ";20どうせすぐに死ぬ身だ、;15気にすることもあるまい。"});
  PageBreak();

  Speaker(Milldore);
  WindowIn();
  Lines({";20……そうか。;20", ";20なら少し痛い目を見せてから、;15ゆっくり聞かせてもらおう。"});
  PageBreak();

  Speaker(Rasho);
  WindowIn();
  GestureAlone(B, 6);
  Lines({";20フン;5、;5、;5。", ";20大きな口を叩くじゃねえか;5、;5、;5。"});
  CloseGesture(B, 8);
  Line(";20まあいい。;15貴様はこの剣の錆になるのだからな！");
  PageEnd();

  Barrier();
  Pause(40);
  // No barrier follows, so the shout types while the gesture plays.
  Gesture(B, 18);
  ToIdle(B);
  Line(";20野郎ども、こいつを殺っちまえ！");
  PageEnd();

  Barrier();
  ActorOut(A);
  ActorOut(B);
  Barrier();
  WindowOut();
  Barrier();
  Smash();
  SceneChange("id_05_01.bmap", 0, SceneDungeon);
}

void Event_05_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_05_01");
  OpenFight();
  CountDefeat(LeaderMonster);
  // The fight ends with the leader still alive, so no countdown after a fall is needed and the
  // last argument is 0.
  SpawnLeader(FightWatcher, LeaderMonster, 7, 100, EndsAtFifth, 0);
  // Both ends count: 101 to 108 gives eight men, next to the leader's 100.
  SpawnBand(Henchman, 6, 101, 108);
  PanelIn();
}

// Runs once the fight is over and only moves on to the map where Event_05_02 plays.
void Event_05_01_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_05_01_01");
  CloseFightInto("id_05_02.bmap", 0, SceneTown);
}

void Event_05_02(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Event_05_02");
  const FaceOff scene = OpenFaceOff(Leader, {86.841f, 0.524f, -126.933f}, {87.933f, 1.134f, -131.609f});
  TEventActor* A = scene.heroActor;
  TEventActor* B = scene.speakerActor;
  FadeIn();
  Barrier();
  // Between two barriers, so this motion starts after the fade-in and is over before the figures
  // slide in.
  Motion(scene.speaker, 23);
  Barrier();
  Pause(40);
  ActorIn(A);
  const uint32_t bIn = ActorIn(B);

  Speaker(Rasho);
  WindowIn();
  WaitFor(EventChannelMessage, bIn);
  GestureAlone(B, 6);
  Lines({";40うう;5、;5、;5。", ";20た、頼む、見逃してくれ;5、;5、;5。"});
  CloseGesture(B, 8);
  Pause(40);
  Fidget(B, 9, 1);
  Line(";20俺はただ、お前を殺れと命じられただけなんだ;5、;5、;5。");
  PageBreak();

  Speaker(Milldore);
  WindowIn();
  GestureAlone(A, 6);
  Line(";20命じたのは;5、;5、;5。;20カルか？");
  CloseGesture(A, 8);
  PageBreak();

  Speaker(Rasho);
  WindowIn();
  RunOn(";20カル？;40");
  Barrier();
  Fidget(B, 9, 1);
  Line("いや、そんな名じゃねえ;5、;5、;5。;80");
  Barrier();
  Fidget(B, 9, 1);
  Line(";20だ、駄目だ、言えねえ。;15名前だけは言えねえんだ;5、;5、;5。");
  PageEnd();

  Line(";20そ、;5そのかわり、;15これをやる。");
  GestureAlone(B, 11);
  Barrier();
  // Holds the pose of gesture 11 for 20 frames before 13 closes it.
  Pause(20);
  Barrier();
  Gesture(B, 13);
  ToIdle(B);
  Barrier();
  Line(";20お前、この塔を調べているんだろう？");
  // The sentence breaks off here and ends after the gesture, so the two strings must be changed
  // together.
  RunOn(";20なら、こいつがきっと役に立つ。;15だから、");
  GestureAlone(B, 6);
  Line("見逃してくれ;5、;5、;5。");
  CloseGesture(B, 8);
  PageBreak();

  Speaker(Milldore);
  WindowIn();
  GestureAlone(A, 6);
  Barrier();
  Pause(40);
  // The silent dots type before the closing gesture, his warning after it.
  RunOn(";20、;20、;20、;20");
  CloseGesture(A, 8);
  Line("二度と俺の前に姿を見せるな。");
  PageBreak();

  Speaker(Rasho);
  WindowIn();
  Barrier();
  Fidget(B, 5, 3);
  Line(";20わ、わかった、;15約束する。;40もう行っていいか？");
  PageEnd();

  Barrier();
  Pause(20);
  // Filed like the other steps, so the item comes after his last page and before the figures
  // leave, with 20 frames on either side.
  File(new TGiveItemCommand(LeadersGift, 0));
  Barrier();
  Pause(20);
  Barrier();

  ActorOut(A);
  ActorOut(B);
  Barrier();
  WindowOut();
  Barrier();
  Motion(scene.speaker, 25);
  // The fade starts 120 frames after this point, without a barrier to wait for the end of motion
  // 25.
  Pause(120);
  FadeOut();
  StopField();
  SceneChange("dun03_04_00.bmap", 1000, SceneDungeon);
  ReleaseField();
  FadeIn();
  PanelIn();
}

}  // namespace niseScript
