// The scholar's request: エルオ brings the hero to ルシーノ, who offers what he
// knows of カル for a favour: to find out what lies beyond the Guardian on
// the third floor of the Tower of イヴァリー, once ジュオ at the tavern has
// allowed it. The hero leaves; the two who stay behind doubt the task is
// fair, and the hero goes on to the next morning's town.
#include <string>

#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0, Lucino = 50001, Eruo = 50002;
constexpr uint32_t LeavingPoint = 0, ArrivalPoint = 1, EruoTurnPoint = 2, LucinoTurnPoint = 3;
constexpr uint32_t DoorSe = 706;

const char* const MilldorePlate = "ミルドーレ";
const char* const EruoPlate = "【百里眼】のエルオ";
const char* const LucinoPlate = "【雑識者】ルシーノ";

// The speaker at one side leaves and the next comes in, behind a page end.
void ChangePartner(TEventActor* leaving, TEventActor* coming) {
  story::Barrier();
  story::PlateOut();
  story::ActorOut(leaving);
  story::Barrier();
  story::ActorIn(coming);
  story::Barrier();
}

}  // namespace

void Event_01(uint32_t, std::string) {
  using namespace story;
  using frame::Pose;
  using frame::Unpose;
  ScriptRun run("Event_01");
  // The hero's actor keeps side 1; ルシーノ's second stands there once he has left.
  const SceneCast cast = OpenScene({Hero}, {{Hero, 1}, {Lucino, 0}, {Lucino, 1}, {Eruo, 0}}, /*forbidMap=*/false);
  TEventObject* hero = cast.Object(0);
  TEventObject* lucino = FindObject(Lucino);
  TEventObject* eruo = FindObject(Eruo);
  TEventActor* A = cast.Actor(0);
  TEventActor* B = cast.Actor(1);
  TEventActor* C = cast.Actor(2);
  TEventActor* D = cast.Actor(3);
  // Read now: エルオ turns to where ルシーノ stood when the scene began.
  const D3DXVECTOR3 lucinoAtCall = PositionOf(lucino);
  SetMotion(hero, 0, 1);

  CameraOn();
  Shot({7.269f, 1.796f, -2.775f}, {5.939f, 1.2f, -5.526f});
  FadeIn();
  Barrier();
  Sound(DoorSe);
  TurnToFacing(lucino, LucinoTurnPoint);
  Pause(10);
  TurnToFacing(eruo, EruoTurnPoint);
  Pause(40);
  Walk(hero, ArrivalPoint);
  SetMotion(hero, 0, 1);
  CameraMove(100, {7.691f, 1.594f, -1.289f}, {6.38f, 0.809f, -5.633f});
  Barrier();

  ActorIn(A);
  ActorIn(D);
  Speaker(EruoPlate);
  WindowIn();
  Barrier();
  Line(";40おお、;15ちょうどいい所に来たな。;20");
  Pose(D, 11);
  Line(";20部屋は気に入ったかい？;20");
  Unpose(D, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Lines({";20ああ。", ";20感謝している。;20"});
  PageEnd();
  ChangePartner(D, B);

  Speaker(LucinoPlate);
  PlateIn();
  Lines({";20あなたがミルドーレさんですね。", ";20私はルシーノ。;15ここに住まわせてもらっている学者です。",
         ";20エルオさんから、;15あなたのことは聞きました。"});
  Pose(B, 11);
  Line(";20カルという人を探しているそうですね。;20");
  Unpose(B, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20そうだ。;20");
  PageBreak();

  Speaker(LucinoPlate);
  WindowIn();
  Lines({";20情報というのは貴重なものです。", ";20ある人には宝石以上の価値があり、;15ある人には紙くず同然です。;20"});
  PageEnd();
  ChangePartner(B, D);

  Speaker(EruoPlate);
  PlateIn();
  RunOn(";20いやあ");
  Pose(D, 6);
  Line("、;15それを話したのは俺なんだがな;5、;5、;5。");
  PageEnd();
  Unpose(D, 8);
  Line(";20はは;5、;5、;5は;5、;5。");
  PageEnd();
  ChangePartner(D, B);

  Speaker(LucinoPlate);
  PlateIn();
  Lines({";20なるほど。", ";20それなら話は早い。"});
  RunOn(";20ミルドーレさん、");
  Pose(B, 11);
  Line(";15その情報に、;15あなたはどれだけの価値をつけますか？;20");
  Unpose(B, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Pose(A, 6);
  Line(";20あいにく、;15その情報に見合う物は何も持っていない。;20");
  Unpose(A, 8);
  PageBreak();

  Speaker(LucinoPlate);
  WindowIn();
  Lines({";20では、;15ひとつ頼みを聞いてもらいましょう。", ";20その報酬として、;15カルという人について知っていることを話します。"});
  Pose(B, 11);
  Line(";20どうでしょう？;20");
  Unpose(B, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Pose(A, 6);
  Line(";20、;5、;5、;15わかった。;20");
  Unpose(A, 8);
  PageBreak();

  Speaker(LucinoPlate);
  WindowIn();
  Lines({";20私はこの遺跡を調べに来ました。", ";20あなたは遺跡が目的ではないようですが、",
         ";20私にとっては、;15とても興味深い遺跡なのです。;20"});
  PageEnd();
  Line(";20遺跡の北西にそびえる塔を見ましたか？;20");
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20ああ。;20");
  PageBreak();

  Speaker(LucinoPlate);
  WindowIn();
  Lines({";20あの塔は、;15イヴァリーの塔と呼ばれています。", ";20あなたには、;15その塔を調べてほしいのです。;20"});
  PageEnd();
  Lines({";20塔の三階には、;15ガーディアンという魔物がいます。", ";20その先に何があるのかを知りたい。", ";20それが私の頼みです。;20"});
  Pose(B, 11);
  Line(";20どうでしょう？;20");
  Unpose(B, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Pose(A, 6);
  Line(";20いいだろう。;20");
  Unpose(A, 8);
  PageBreak();

  Speaker(LucinoPlate);
  WindowIn();
  Lines({";20まずは酒場へ行き、;15ハンターの長ジュオから", ";20イヴァリーの塔を調べる許可をもらってください。"});
  Pose(B, 11);
  Line(";20私の名前を出せば、;15すぐに許可は下りるでしょう。;20");
  Unpose(B, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20わかった。;20");
  PageEnd();
  ChangePartner(B, D);

  Speaker(EruoPlate);
  PlateIn();
  Lines({";20あの塔には盗賊が出るって噂だ、;15気をつけてな。", ";20すごい情報を期待してるぜ。;20"});
  Barrier();
  ActorMotion(D, 5, 3, 1);
  ToIdle(D);
  Barrier();
  PageEnd();

  // The hero leaves.
  Barrier();
  ActorOut(A);
  ActorOut(D);
  Barrier();
  WindowOut();
  Barrier();
  TurnToFacing(hero, ArrivalPoint);
  Walk(hero, LeavingPoint);
  SetMotion(hero, 0, 1);
  Barrier();
  Sound(DoorSe);
  Barrier();

  // The two who stay behind.
  CameraMove(80, {7.735f, 2.241f, -3.377f}, {6.378f, 0.893f, -6.949f});
  Barrier();
  Pause(40);
  TurnToward(eruo, lucinoAtCall);
  Barrier();

  ActorIn(C);
  ActorIn(D);
  Speaker(EruoPlate);
  WindowIn();
  Barrier();
  Lines({";20ルシーノ;5、;5、;5。", ";20いきなりガーディアンを倒せってのは、;15酷じゃないか？",
         ";20ついこの間も、;15ハンターが一人やられたばかりだぜ;5、;5、;5。"});
  PageBreak();

  Speaker(LucinoPlate);
  WindowIn();
  Lines({";20大丈夫ですよ;5、;5、;5。", ";20彼ならきっと、;15やってくれます。;20"});
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Line(";20だといいがな;5、;5、;5。");
  PageEnd();
  Barrier();
  ActorOut(C);
  ActorOut(D);
  Barrier();
  WindowOut();
  Barrier();

  Pause(20);
  FadeOut();
  Barrier();
  Pause(40);
  SceneChange("hus00f_02_00a.bmap", 2, SceneTown);
  FadeIn();
  PanelIn();
}

}  // namespace niseScript
