// The hero's first dream: シージャ has called ミルドーレ out on the eve of a
// hunt; she fears for him and gives him her mother's pendant, which he
// promises to bring back. The dream fades slowly to black and the hero
// wakes in the town.
#include <string>

#include "Event/TEventManager.h"
#include "Event/niseScript/Story/DreamScene.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0, Milldore = 50001, Sija = 50002;
constexpr uint32_t ArrivalPoint = 1, SijaTurnPoint = 2;
// Shared by the opening fade-in and the closing fade-out, so the dream comes and goes at one pace;
// the fades around the pendant use the ordinary calls.
constexpr float SlowStep = 0.005f;

const char* const MilldorePlate = "ミルドーレ";
const char* const SijaPlate = "シージャ";

}  // namespace

// The body runs through once and queues commands that play afterwards in this order. A barrier
// holds what follows until the steps before it are done; steps without one between them may
// overlap. PageBreak leads on to the next Speaker, while PageEnd with WindowOut closes the window
// for a stretch without talk.
void Dream_00(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Dream_00");
  const SceneCast cast = OpenDream({Hero, Milldore, Sija});
  // The indexes follow the ids handed to OpenDream: 0 is the hero, 1 Milldore, 2 Sija. Reordering
  // that list without changing these two lines would give each figure the other's part.
  TEventObject* M = cast.Object(1);
  TEventObject* S = cast.Object(2);

  // The camera is placed while the screen is still covered, so the view is already right when the
  // slow fade-in reveals it.
  CameraOn();
  Shot({9.693f, 1.654f, -20.218f}, {4.525f, 0.881f, -21.897f});
  Barrier();
  Pause(20);

  // His voice over the black screen.
  Speaker(MilldorePlate);
  WindowIn();
  Barrier();
  Pause(20);
  Line(";20、;20、;10、;10、;15シ;5ー;5ジ;5ャ。");
  PageEnd();
  WindowOut();
  Barrier();
  Pause(40);

  SlowFadeIn(SlowStep);
  Barrier();
  Pause(80);

  Walk(M, ArrivalPoint);
  SetMotion(M, 0, 1);
  // Her position is read now, while queuing, although he turns only after his walk. This holds
  // because no step of this dream walks her anywhere.
  TurnToward(M, PositionOf(S));
  Barrier();

  Speaker(MilldorePlate);
  WindowIn();
  Barrier();
  Pause(20);
  Lines({";20シージャ。;20", ";20遅くなって、;15すまない。;20"});
  PageEnd();

  // She turns to him while the view closes in.
  Barrier();
  // The turn and the camera move are queued ahead of PlateOut and WindowWait, which take the place
  // of a PageBreak here. The window is not closed, so her reply follows in it.
  TurnToFacing(S, SijaTurnPoint);
  CameraMove(80, {7.349f, 1.33f, -20.459f}, {4.861f, 0.912f, -22.014f});
  PlateOut();
  WindowWait(20);

  Speaker(SijaPlate);
  WindowIn();
  Lines({";20ミル;5、;5、;5。", ";20よかった;5、;15もう来てくれないかと思った。;20"});
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20本当にすまない。;20");
  // Lines queued between Pose and Unpose are typed while the motion is held. The closing motion is
  // the opening one plus 2 in each pair of this script: 11 goes with 13, 6 with 8.
  Pose(M, 11);
  Lines({";20それで、;15どうしたんだ？", ";20こんな所に呼び出したりして。;20"});
  Unpose(M, 13);
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  Pose(S, 6);
  Lines({";20うん;5、;5、;5。", ";20兄さんから聞いたの。;15明日、;15また魔物退治に出るって。"});
  Unpose(S, 8);
  Line(";20ミルも、;15行くんでしょう？;20");
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Pose(M, 6);
  Line(";20ああ。");
  Unpose(M, 8);
  Line(";20魔物に苦しめられている人たちが待っているからな。;20");
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  Line(";20そう;5、;5、;5だよね。;20");
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20大丈夫さ。");
  Pose(M, 11);
  Lines({";20カルも一緒なんだ。", ";20魔物なんかに負けはしないよ。;20"});
  Unpose(M, 13);
  PageBreak();

  // Typed while she gestures, without a lead-in.
  Speaker(SijaPlate);
  WindowIn();
  Barrier();
  Pause(20);
  Barrier();
  Motion(S, 9, 1, 1);
  SetMotion(S, 0, 1);
  Line("この前もそう言って、;15ひどい怪我をして帰ってきたじゃない。;20");
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Pose(M, 6);
  Line(";20あれは;5、;5、;5その;5、;5、;5。");
  Unpose(M, 8);
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  Line(";20ううん;5、;5、;5わかってる。");
  Pose(S, 6);
  Lines({";20仲間をかばって負った傷だってことは。", ";20でも、;15ミルはきっと、;15また誰かをかばうわ。",
         ";20次は怪我じゃすまないかもしれない。;20"});
  Unpose(S, 8);
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20、;5、;5、;5、;5、;5。");
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  Barrier();
  // No barrier parts the gesture from its line, so the two run together; the barrier after the
  // line holds the next one back until both are over.
  Motion(S, 9, 1, 1);
  SetMotion(S, 0, 1);
  Line(";20わかってるの。");
  Barrier();
  Line(";20ミルを止めたいわけじゃない。");
  Pose(S, 6);
  Line(";20ただ、;15心配なだけ。;20");
  Unpose(S, 8);
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  Line(";20、;5、;5、;15シージャね;5、;5、;5。");
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  Line(";20だから、;15これを渡したかったの。;20");
  PageEnd();
  WindowOut();
  Barrier();
  Pause(20);

  // Under the black screen the view moves to the pendant in her hands.
  FadeOut();
  // Without this barrier the camera move and his disappearance could be seen before the screen is
  // black. He is not shown again in this dream, so his remaining pages are spoken from outside the
  // view.
  Barrier();
  CameraMove(20, {4.582f, 1.578f, -23.115f}, {4.029f, 1.304f, -22.074f});
  ShowObject(M, false);
  Barrier();
  FadeIn();
  Barrier();
  Pause(20);

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20これは？");
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  Line(";20お母さんからもらった、;15お守りのペンダントなの。;20");
  PageBreak();

  Speaker(MilldorePlate);
  WindowIn();
  Line(";20そんな大事な物を、;15いいのか？;20");
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  Pose(S, 6);
  Lines({";20うん。", ";20でも;5、;5、;5。"});
  // RunOn leaves the line open, so the sentence continues in the Line after Unpose and the pose
  // ends in mid-sentence.
  RunOn(";20だから;5、;5、;5");
  Unpose(S, 8);
  Line(";15ミルに持っていてほしいの。;20");
  PageBreak();

  // Typed while he nods.
  Speaker(MilldorePlate);
  WindowIn();
  Barrier();
  Motion(M, 5, 2, 1);
  SetMotion(M, 0, 1);
  Lines({";20わかったよ、;15シージャ。", ";20必ず返しに来る。;20"});
  PageBreak();

  Speaker(SijaPlate);
  WindowIn();
  RunOn(";20、;5、;5、;15");
  Pose(S, 6);
  Line("うん。;20");
  Unpose(S, 8);
  Line(";20約束だよ。;20");
  PageEnd();
  WindowOut();

  Barrier();
  Pause(80);
  SlowFadeOut(SlowStep);
  Barrier();
  Pause(40);
  // The map changes only after the fade-out has ended and 40 more frames have passed. FadeIn and
  // PanelIn are queued behind the change, so they bring back picture and panel on the new map.
  SceneChange("hus00f_07_00.bmap", 2, SceneTown);
  FadeIn();
  PanelIn();
}

}  // namespace niseScript
