// The hero's second dream: カル finds ミルドーレ with his sister シージャ,
// teases her about how she looks at him and brings up ルガド, whom ミルドーレ
// fought that morning; when シージャ blurts out that カル must not take ミル
// from her, the view rises away from the three and the dream fades out.
#include <string>

#include "Event/TEventManager.h"
#include "Event/niseScript/Story/DreamScene.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0, Milldore = 50001, Sija = 50002, Kal = 50003;
constexpr uint32_t KalsPlace = 2, TurnAwayPoint = 3;
constexpr float SlowStep = 0.005f;

const char* const MilldorePlate = "ミルドーレ";
const char* const SijaPlate = "シージャ";
const char* const KalPlate = "カル";

// Rows C1 to C4 look from one eye: at シージャ, at カル, lower at カル, at ミルドーレ.
const D3DXVECTOR3 CloseEye(4.286f, 1.618f, -23.012f);
const D3DXVECTOR3 AtSija(3.917f, 1.252f, -21.96f);
const D3DXVECTOR3 AtKal(5.136f, 1.452f, -22.348f);
const D3DXVECTOR3 LowAtKal(5.136f, 1.252f, -22.348f);
const D3DXVECTOR3 AtMilldore(3.387f, 0.952f, -22.323f);

// A page opens with its speaker (the window already open fades only the
// plate in) and closes with the plate out and the window's short wait.
void Open(const char* plate) {
  story::Speaker(plate);
  story::WindowIn();
}
void Close() {
  story::PlateOut();
  story::WindowWait(20);
}

D3DXVECTOR3 PointPosition(uint32_t pointId) {
  const TEventManager& events = *GetEventManager();
  return events.HasEventPoint(pointId) ? events.GetEventPoint(pointId).position : D3DXVECTOR3(0, 0, 0);
}

}  // namespace

void Dream_01(uint32_t, std::string) {
  using namespace story;
  ScriptRun run("Dream_01");
  const SceneCast cast = OpenDream({Hero, Milldore, Sija, Kal});
  TEventObject* M = cast.Object(1);
  TEventObject* S = cast.Object(2);
  TEventObject* K = cast.Object(3);

  CameraOn();
  Shot({8.658f, 2.266f, -23.785f}, {4.72f, 0.866f, -22.275f});
  Barrier();
  Pause(40);
  SlowFadeIn(SlowStep);
  Barrier();

  // カル arrives; the two turn to him.
  Walk(K, KalsPlace);
  SetMotion(K, 0, 1);
  TurnToFacing(K, KalsPlace);
  Pause(80);
  TurnToward(M, PointPosition(KalsPlace));
  Pause(20);
  TurnToward(S, PointPosition(KalsPlace));
  Pause(40);

  Open(SijaPlate);
  Line(";20あ、;15兄さん。;20");
  PageEnd();
  Barrier();
  Close();

  Open(KalPlate);
  Line(";20なんだ、;15こんな所にいたのか。;20");
  PageEnd();
  Pose(K, 11);
  Line(";20相変わらず、;15お前たちは仲がいいな。;20");
  Unpose(K, 13);
  PageEnd();
  Close();

  Open(SijaPlate);
  RunOn(";20兄さん");
  Barrier();
  Motion(S, 9, 1, 1);
  SetMotion(S, 0, 1);
  Line("、;15変な勘違いしないでよね。;20");
  Barrier();
  PageEnd();
  Line(";20ミルは、;15私たちが友達と呼べるたった一人の人なのよ。");
  Pose(S, 11);
  Line(";20兄さんだって、;15わかってるでしょう？;20");
  Unpose(S, 13);
  PageEnd();
  Close();

  // Typed while he nods; then ミルドーレ leaves the view for the close rows.
  Open(KalPlate);
  Barrier();
  Pause(20);
  Barrier();
  Motion(K, 5, 2, 1);
  SetMotion(K, 0, 1);
  Lines({";20ああ、;15わかってるさ。", ";20俺をその名で呼ぶのは、;15ミルだけだからな。", ";20ミルは俺の、;15本当の友だ。;20"});
  PageEnd();
  Pose(K, 11);
  Line(";20だがな、;15お前のミルを見る目は、;15友達以上だぜ。;20");
  Unpose(K, 13);
  PageEnd();
  Barrier();
  ShowObject(M, false);
  Cut(CloseEye, AtSija);
  Close();

  Open(SijaPlate);
  Line(";20もう、;15兄さんったら！;20");
  PageEnd();
  Barrier();
  Close();

  Open(KalPlate);
  Barrier();
  CameraMove(40, CloseEye, AtKal);
  Line(";20ははは！;20");
  PageEnd();
  Lines({";20まあいいさ。", ";20ミルが弟になるなら、;15俺は大歓迎だぜ。;20"});
  PageEnd();
  Barrier();
  Close();

  Open(SijaPlate);
  Barrier();
  CameraMove(40, CloseEye, AtSija);
  Line(";20な、;15何を言って;5、;5、;5。");
  PageEnd();
  Close();

  Open(MilldorePlate);
  Line(";20、;5、;5、;5。");
  PageEnd();
  Barrier();
  Close();

  Open(KalPlate);
  CameraMove(40, CloseEye, AtKal);
  Barrier();
  TurnToward(K, PositionOf(M));
  Barrier();
  Line(";20、;5、;5、;15ミルドーレ。");
  Pose(K, 11);
  Line(";20またルガドを痛めつけたそうじゃないか。;20");
  Unpose(K, 13);
  PageEnd();
  Close();

  Open(MilldorePlate);
  Barrier();
  CameraMove(20, CloseEye, LowAtKal);
  Barrier();
  Line(";20痛めつけたとは、;15人聞きが悪いな;5、;5、;5。");
  Barrier();
  CameraMove(20, CloseEye, AtKal);
  Barrier();
  Line(";20今朝はルガドの方からケンカを売ってきたんだ。;20");
  PageEnd();
  Close();

  Open(KalPlate);
  Barrier();
  Motion(K, 5, 2, 1);
  SetMotion(K, 0, 1);
  Line(";20わかってるさ。");
  Barrier();
  Pause(20);
  Pose(K, 11);
  Line(";20ルガドは昔から、;15ミルに張り合おうとしているからな。;20");
  Unpose(K, 13);
  PageEnd();
  Close();

  Open(SijaPlate);
  Lines({";20ルガドは兄さんに憧れているのよ。", ";20それなのに兄さんは、;15ミルのことばかり。",
         ";20ルガドがやきもちを焼くのも当然だわ。;20"});
  PageEnd();
  Barrier();
  TurnToward(K, PositionOf(S));
  Close();

  Open(KalPlate);
  Lines({";20ん？", ";20どうしたんだ、;15シージャ。"});
  Pose(K, 11);
  Line(";20なんでお前が怒ってるんだ？;20");
  Unpose(K, 13);
  CameraMove(40, CloseEye, AtSija);
  PageEnd();
  Barrier();
  Close();

  Open(SijaPlate);
  Pause(20);
  Barrier();
  Motion(S, 9, 1, 1);
  SetMotion(S, 0, 1);
  Line(";20兄さんには、;15人を想う気持ちがわからないのよ。;20");
  Barrier();
  PageEnd();
  Close();

  Open(KalPlate);
  Lines({";20ははは！", ";20なんだ、;15シージャもやきもちか？;20"});
  PageEnd();
  Close();

  // She blurts it out; the two turn to each other.
  Open(SijaPlate);
  Lines({";20ち、;15違うわよ！", ";20兄さんに、;15ミルを取られたくないだけよ！;20"});
  PageEnd();
  Barrier();
  TurnToward(S, PositionOf(M));
  TurnToward(M, PositionOf(S));
  Barrier();
  Line(";20あ;5、;5、;5。");
  PageEnd();
  Close();

  Open(MilldorePlate);
  Barrier();
  Line(";20、;5、;5、;5。");
  PageEnd();
  CameraMove(40, CloseEye, AtMilldore);
  Barrier();
  Close();

  Open(KalPlate);
  Line(";20ははははは！;20");
  PageEnd();
  Lines({";20どうしたシージャ？", ";20顔が真っ赤だぞ。;20"});
  PageEnd();
  Barrier();

  // The three in one wide view.
  Cut({8.02f, 3.284f, -25.873f}, {3.999f, 0.152f, -21.642f});
  ShowObject(M, true);
  Barrier();
  Close();

  Open(SijaPlate);
  Barrier();
  TurnToFacing(S, TurnAwayPoint);
  Line(";20、;5、;5、;5、;5。");
  PageEnd();
  Barrier();

  // The view rises away; the fade starts 80 frames into the rise.
  WindowOut();
  CameraMove(240, {10.281f, 5.045f, -28.252f}, {3.999f, 0.152f, -21.642f});
  Pause(80);
  SlowFadeOut(SlowStep);
  Barrier();
  Pause(120);
  SceneChange("hus00f_07_00.bmap", 2, SceneTown);
  FadeIn();
  PanelIn();
}

}  // namespace niseScript
