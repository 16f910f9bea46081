// The meeting with the informant: the hero asks 【百里眼】のエルオ after カル.
// エルオ keeps his name back, makes him pay, knows nothing of the man, turns
// down the pendant the hero offers and, when he hears it will be sold,
// gives in: what he tells is a loan. The scholar ルシーノ once spoke of a
// silver-haired man; エルオ lends the hero a room while he asks him. The
// screen is left black for the night street's own scene.
#include <string>

#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0, Eruo = 50001;
constexpr uint32_t ArrivalPoint = 1;
constexpr uint32_t PaymentSe = 31;

// Stands on the plate of both speakers until the hero has given his name. The five pages that use
// it alternate, beginning and ending with the hero, so the poses in them tell who is talking.
const char* const Unknown = "？？？";
const char* const MilldorePlate = "ミルドーレ";
const char* const EruoPlate = "【百里眼】のエルオ";

}  // namespace

// Queues the whole talk in one pass, to be played afterwards in this order. Each figure has two
// handles: the object walks on the field, the actor slides in for the talk and makes the gestures.
// Pose and Unpose are taken from frame because they are called with actors here. PageEnd lets the
// same speaker go on, PageBreak leads to the next Speaker.
void Event_00(uint32_t, std::string) {
  using namespace story;
  using frame::Pose;
  using frame::Unpose;
  ScriptRun run("Event_00");
  const SceneCast cast = OpenScene({Hero, Eruo}, {}, /*forbidMap=*/false);
  SetMotion(cast.Object(0), 0, 1);
  // The second argument is the actor's side: the hero takes 1 and the informant 0, so the two do
  // not share a place.
  TEventActor* H = MakeActor(cast.Object(0), 1);
  TEventActor* E = MakeActor(cast.Object(1), 0);
  ToIdle(E);

  CameraOn();
  Shot({8.959f, 2.132f, -6.498f}, {5.74f, 1.205f, -5.867f});
  Barrier();
  FadeIn();
  // No barrier follows the fade-in, so the hero can already be walking while the picture appears.
  // The barrier after his return to motion 0 keeps both actors out until he has arrived.
  Walk(cast.Object(0), ArrivalPoint);
  SetMotion(cast.Object(0), 0, 1);
  Barrier();
  ActorIn(H);
  // Only this slide-in's number is kept for the wait below; the hero's is dropped, so the wait
  // does not cover his.
  const uint32_t eruoIn = ActorIn(E);

  // Nothing is typed before the informant has slid in.
  Speaker(Unknown);
  WindowIn();
  WaitFor(2, eruoIn);
  Line(";20ここに【百里眼】のエルオという情報屋がいると聞いた。");
  RunOn(";20呼んでもらえないか？;20");
  PageBreak();

  Speaker(Unknown);
  WindowIn();
  Pose(E, 11);
  Line(";20見ない顔だな。;40");
  Unpose(E, 13);
  Line(";20ハンターのようだが;5、;5、;15ここへ何しに来た？;20");
  PageBreak();

  Speaker(Unknown);
  WindowIn();
  // The sentence is split around the gesture: RunOn leaves the line open, the pose ends, and the
  // next Line finishes it. As in every pair of this script the closing motion is the opening one
  // plus 2: 6 with 8, 11 with 13, 15 with 17.
  Pose(H, 6);
  RunOn(";20、;5、;5、");
  Unpose(H, 8);
  Line(";15エルオという男に聞きたいことがあって来た。;20");
  Pose(H, 11);
  Line(";20何度もすまないが、;15呼んでもらえないか。;20");
  Unpose(H, 13);
  PageBreak();

  Speaker(Unknown);
  WindowIn();
  Barrier();
  Pause(20);
  Barrier();
  // Unlike a Pose this gesture is not held and has no barrier behind it, so the lines are typed
  // while it plays. ToIdle is queued at once so that the actor does not stay in the gesture's
  // motion.
  ActorMotion(E, 9, 1, 1);
  ToIdle(E);
  Lines({";20おいおい。", ";20察しが悪いな。;20"});
  Barrier();
  PageEnd();
  Lines({";20俺がエルオさ。", ";20【百里眼】のエルオとは俺のことだ。;20"});
  Pose(E, 11);
  Line(";20あんた、;15名前は？;20");
  Unpose(E, 13);
  PageBreak();

  Speaker(Unknown);
  WindowIn();
  Barrier();
  Pause(20);
  Pose(H, 6);
  RunOn(";20俺の名は;5、;5、;5");
  Unpose(H, 8);
  Line(";15ミルドーレだ。;20");
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Lines({";20ミルドーレ;5、;5、;5か。", ";20それで、;15俺に何を聞きたいんだい？;20"});
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20カルという男を探している。;20");
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Pose(E, 6);
  RunOn(";20おっと旦那;5、;5、;5");
  Unpose(E, 8);
  Pause(20);
  Pose(E, 15);
  Line(";15わかってないねえ。;20");
  Unpose(E, 17);
  PageEnd();
  Pose(E, 11);
  Line(";20何か聞くなら、;15まずは払うものを払ってもらわないと。");
  Unpose(E, 13);
  Line(";20わかるだろ？;20");
  PageEnd();
  // The hero pays: a gesture and the coins' sound, under エルオ's plate.
  Barrier();
  Pause(20);
  // The sound is queued between Pose and Unpose, and the pause keeps the hero's pose for 20 frames
  // after it. The page has already ended, so plate and window wait are queued by hand before the
  // informant's next page.
  Pose(H, 11);
  Sound(PaymentSe);
  Pause(20);
  Unpose(H, 13);
  PlateOut();
  WindowWait(20);

  Speaker(EruoPlate);
  WindowIn();
  Pose(E, 6);
  Lines({";20カル;5、;5、;5ねえ。", ";20聞いたことがあるような、;15ないような。;20"});
  Unpose(E, 8);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20銀色の髪に、;20青い目をした男だ。;20");
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Line(";20うーん。;40");
  Barrier();
  Pause(20);
  // The barrier and pause before this let the drawn-out first line stand alone; the gesture then
  // runs together with the line that follows.
  ActorMotion(E, 9, 1, 0);
  ToIdle(E);
  Line(";20そんな男なら、;15一度見たら忘れないはずなんだがな。;20");
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Pose(H, 6);
  Line(";20そう;15、;15か。");
  Unpose(H, 8);
  PageEnd();
  Line(";40手間を取らせてすまなかった。;20");
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Pose(E, 15);
  Line(";20旦那は本当にわかってないねえ。");
  Unpose(E, 17);
  Line(";20そこでだ。;20");
  PageEnd();
  Line(";20『そうか、;15知らないか。』");
  Pose(E, 11);
  Line(";20『それじゃあ、;15これでどうだ？』");
  Unpose(E, 13);
  PageEnd();
  Lines({";20と言って、;15もう一度金を出すのさ。", ";40それが情報屋との駆け引きってもんだ。;15わかるかい？;20"});
  PageBreak();

  // He offers the pendant; エルオ takes it without a word.
  Speaker(MilldorePlate);
  WindowIn();
  Pose(H, 11);
  // Repeats word for word what the informant has just told him to say, so the two texts must be
  // changed together.
  Line(";20それじゃあ、;15これでどうだ？;20");
  Unpose(H, 13);
  Pose(E, 11);
  Pause(20);
  Unpose(E, 13);
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Pose(E, 6);
  Line(";20おっ？");
  RunOn(";20ペンダントか。");
  Unpose(E, 8);
  Pose(E, 11);
  Line(";15ずいぶんと年代物だな。;20");
  Unpose(E, 13);
  Line(";20宝石もはまっているし、;15いい細工だ。;20");
  Barrier();
  // Here the gesture stands alone: the barrier behind it lets it finish, and 40 more frames pass
  // before he asks his question.
  ActorMotion(E, 5, 3, 1);
  ToIdle(E);
  Barrier();
  Pause(40);
  Pose(E, 11);
  Line(";20こいつは何だい？;20");
  Unpose(E, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Pose(H, 6);
  Line(";20、;5、;5、;15大切な人からもらったお守りだ。;20");
  Unpose(H, 8);
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Pose(E, 15);
  Line(";20、;5、;5、;15訳ありってわけか。;20");
  Unpose(E, 17);
  // The line stays open through the pose, so the words that give the pendant back complete this
  // sentence instead of starting a new one.
  RunOn(";20やっぱりこいつは;5、;5、;80");
  Pose(E, 11);
  Line("返しておくよ。;20");
  Unpose(E, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Lines({";20、;5、;5、;15そうか。", ";20それなら、;15少し待っていてくれ。", ";20どこかで金に換えてくる。;20"});
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Lines({";20待て待て。", ";20わかったよ、;15話してやる。;20"});
  PageEnd();
  Barrier();
  Pause(40);
  Barrier();
  // The sigh is typed during the gesture; the barrier behind the line makes the page wait for both
  // before it can end.
  ActorMotion(E, 9, 1, 1);
  ToIdle(E);
  Line(";20はぁ;5、;5、;5俺も甘いねえ;5、;5、;5。");
  Barrier();
  PageEnd();
  Lines({";20いいかい。", ";20こいつは貸しだ、;15わかるな？", ";20情報屋への貸しは、;15情報で返してもらうぜ。;20"});
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Pose(H, 6);
  Line(";20貸し;15、;15か。");
  Unpose(H, 8);
  Line(";20だが、;15俺は情報なんて持っていないぞ。;20");
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Line(";20いいかい。");
  Pose(E, 11);
  Lines({";20情報ってのは、;15とても貴重なものなんだ。", ";20ある者には宝石より価値があり、;15ある者には紙くずにもならない。"});
  Unpose(E, 13);
  PageEnd();
  Line(";20旦那はここにいる間に起きたことを、;15全部俺に話してくれればいい。;20");
  Barrier();
  Barrier();
  // The gesture follows the finished line and is closed off by a barrier, so the page does not
  // change until it is over.
  ActorMotion(E, 5, 3, 1);
  ToIdle(E);
  Barrier();
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20、;5、;5、;15わかった。;20");
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Lines({";20あの部屋に、;15ルシーノという学者が泊まっている。", ";20そいつが前に、;15銀髪の男の話をしていた;5、;5、;5。",
         ";20俺が話をつけてくるから、;15少し待っていてくれ。;20"});
  PageEnd();
  RunOn(";20おっと、");
  Pose(E, 11);
  Line(";15その前に、;15旦那は泊まる所がないんだろう？;20");
  Unpose(E, 13);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Lines({";20ああ。", ";20まだ考えていなかった。;20"});
  PageBreak();

  Speaker(EruoPlate);
  WindowIn();
  Lines({";20それなら、;15あの部屋を貸してやるよ。", ";20俺はルシーノに話をしてくるから、;15旦那はその間に",
         ";20部屋へ行って荷物でも片付けておいてくれ。;20"});
  PageEnd();

  Barrier();
  // Both actors leave together, since no barrier stands between them; the window closes only after
  // they are gone, and the fade starts 40 frames later.
  ActorOut(H);
  ActorOut(E);
  Barrier();
  WindowOut();
  Barrier();
  Pause(40);
  FadeOut();
  // Neither FadeIn nor PanelIn is queued behind the change, so whatever runs next on this map has
  // to bring back both picture and panel. The first dream ends on the same map but passes 2 where
  // this passes 0.
  SceneChange("hus00f_07_00.bmap", 0, SceneTown);
}

}  // namespace niseScript
