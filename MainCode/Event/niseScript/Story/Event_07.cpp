// The chapter's last scene: back from the Tower of イヴァリー, the hero finds
// エルオ and ルシーノ in the tavern. He tells of the demon he met; ルシーノ
// tells the legend of オルドラド王国 and of a nameless man who once asked him
// why it fell. The hero takes a room and leaves, the two talk on, and the
// screen goes black on ルシーノ's last line before the chapter's ending.
//
// Every start builds the same scene: the caller's number and argument are
// not read, nor any flag.
#include <string>

#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/niseScript.h"

namespace niseScript {

namespace {

constexpr uint32_t Hero = 0, Lucino = 50001, Eruo = 50002;
constexpr uint32_t LeavingPoint = 0, ArrivalPoint = 1, EruoTurnPoint = 2, LucinoTurnPoint = 3;
constexpr uint32_t DoorSe = 706;
// Read by the map's records; the ending clears it again.
constexpr uint32_t FinaleFlag = 107;

const char* const MilldorePlate = "ミルドーレ";
const char* const EruoPlate = "【百里眼】のエルオ";
const char* const LucinoPlate = "【雑識者】ルシーノ";

// What the scene works with, taken and made before anything plays.
struct Cast {
  TEventObject* hero = nullptr;
  TEventObject* lucino = nullptr;
  TEventObject* eruo = nullptr;
  TEventActor* heroActor = nullptr;    // side 1, the left
  TEventActor* lucinoRight = nullptr;  // side 0
  TEventActor* lucinoLeft = nullptr;   // side 1
  TEventActor* eruoRight = nullptr;    // side 0
  TEventActor* eruoLeft = nullptr;     // side 1, only on arrival
  // Where the two stood when the scene began: the turns of the last talk
  // face these, wherever either has gone since.
  D3DXVECTOR3 lucinoAtStart{0, 0, 0}, eruoAtStart{0, 0, 0};
};

// The speaker changes while one figure leaves and the next comes in: the
// plate goes out with the leaving figure and only the plate comes back.
void Exchange(TEventActor* leaving, TEventActor* coming, const char* plate) {
  story::PlateOut();
  story::ActorOut(leaving);
  story::Barrier();
  story::ActorIn(coming);
  story::Barrier();
  story::Speaker(plate);
  story::PlateIn();
}

// The screen covered and the panel hidden at once, a fresh camera (off until
// the arrival), only the hero held in his motion, the five figures.
Cast SetUp() {
  GetEventManager()->SetGlobalFlag(FinaleFlag, 1);
  story::CoverScreen();
  story::HidePanel();
  GetEventManager()->CreateEventCamera();
  Cast cast;
  cast.hero = FindObject(Hero);
  cast.lucino = FindObject(Lucino);
  cast.eruo = FindObject(Eruo);
  HoldInIdle(cast.hero);
  story::SetMotion(cast.hero, 0, 1);
  cast.heroActor = MakeActor(cast.hero, 1);
  cast.lucinoRight = MakeActor(cast.lucino, 0);
  cast.lucinoLeft = MakeActor(cast.lucino, 1);
  cast.eruoRight = MakeActor(cast.eruo, 0);
  cast.eruoLeft = MakeActor(cast.eruo, 1);
  cast.lucinoAtStart = PositionOf(cast.lucino);
  cast.eruoAtStart = PositionOf(cast.eruo);
  return cast;
}

void Arrival(const Cast& c) {
  using namespace frame;
  story::CameraOn();
  story::Shot({7.269f, 1.796f, -2.775f}, {5.939f, 1.2f, -5.526f});
  Barrier();
  Pause(200);
  story::FadeIn();
  Barrier();
  story::Sound(DoorSe);
  story::TurnToFacing(c.lucino, LucinoTurnPoint);
  Pause(10);
  story::TurnToFacing(c.eruo, EruoTurnPoint);
  Pause(40);
  story::Walk(c.hero, ArrivalPoint);
  story::SetMotion(c.hero, 0, 1);
  story::CameraMove(100, {7.691f, 1.594f, -1.289f}, {6.38f, 0.809f, -5.633f});
  Barrier();

  story::ActorIn(c.eruoLeft);
  Opening(EruoPlate);
  Page({";20よう、;15無事に戻ってきたみたいだな;5、;5、;5、;5。"});
  Barrier();
  story::ActorIn(c.lucinoRight);
  PlateChange(LucinoPlate);
  Line(";20お帰りなさい、;15ミルドーレさん。");
  Line(";20ご無事で何よりです。");
  ContinuedLine(";20それで、;5、;5、;15");
  Pose(c.lucinoRight, 11);
  Line("イヴァリーの塔はいかがでしたか？;20");
  Unpose(c.lucinoRight, 13);
  WaitButton();
  ClearWindow();
  Barrier();
  Exchange(c.eruoLeft, c.heroActor, MilldorePlate);
  Page({";20まあ、;15いろいろあった;5、;5、;5、;5。"});
  Barrier();
  WindowClose();
  story::ActorOut(c.heroActor);
  story::ActorOut(c.lucinoRight);
  Barrier();
  story::FadeOut();
  Barrier();
}

void TowerReport(const Cast& c) {
  using namespace frame;
  story::Cut({8.045f, 2.901f, -9.408f}, {5.689f, 0.503f, -6.305f});
  Barrier();
  Pause(80);
  story::FadeIn();
  Barrier();
  Pause(40);
  story::ActorIn(c.heroActor);
  story::ActorIn(c.lucinoRight);
  Opening(LucinoPlate);
  Pause(20);
  Pose(c.lucinoRight, 6);
  Line(";20塔の最上階に、;15そんなものが;5、;5、;5、;5。");
  Unpose(c.lucinoRight, 8);
  WaitButton();
  ClearWindow();
  PlateChange(MilldorePlate);
  Page({";20ああ。;15悪魔としか言いようのない奴だった。;20"});
  PlateChange(LucinoPlate);
  Pose(c.lucinoRight, 6);
  Lines({";20よく生きて戻られました。", ";20それだけでも、;15幸運だったと言うべきでしょう。;20"});
  Unpose(c.lucinoRight, 8);
  WaitButton();
  ClearWindow();
  Barrier();
  Exchange(c.lucinoRight, c.eruoRight, EruoPlate);
  Lines({";20それにしても、;15大した腕だな。", ";20あんたの剣なら、;15ハンターの連中もかなわないぜ。;20"});
  Gesture(c.eruoRight, 5, 3);
  Barrier();
  WaitButton();
  ClearWindow();
  Lines({";20あのガーディアンには、;15腕利きのハンターが何人も", "やられた。;40"});
  Pose(c.eruoRight, 6);
  Line(";20だから俺はてっきり、;15あんたも;5、;5、;5、;5。");
  Unpose(c.eruoRight, 8);
  WaitButton();
  ClearWindow();
  Barrier();
  Exchange(c.heroActor, c.lucinoLeft, LucinoPlate);
  Line(";20おや、;15エルオさんは賭けに負けたような顔ですね。");
  Pose(c.lucinoLeft, 11);
  Line(";20情報屋の読みが外れるとは、;15珍しいこともあるものです。;20");
  Unpose(c.lucinoLeft, 13);
  WaitButton();
  ClearWindow();
  PlateChange(EruoPlate);
  Pose(c.eruoRight, 15);
  Line(";20うるせえな;5、;5、;5、;5。");
  Unpose(c.eruoRight, 17);
  WaitButton();
  ClearWindow();
  Barrier();
  story::ActorOut(c.lucinoLeft);
  story::ActorOut(c.eruoRight);
  Barrier();
  story::PlateOut();
  Barrier();
}

void OldKingdom(const Cast& c) {
  using namespace frame;
  story::Cut({7.072f, 2.901f, -2.663f}, {5.689f, 0.503f, -6.305f});
  Barrier();
  Pause(40);
  story::ActorIn(c.heroActor);
  story::ActorIn(c.lucinoRight);
  story::Speaker(LucinoPlate);
  story::PlateIn();
  Line(";40ひとつ、;15お聞きしたいことがあります。");
  ContinuedLine(";20、;5、;5、");
  Pose(c.lucinoRight, 11);
  Line("オルドラド王国の伝説をご存知ですか？;20");
  Unpose(c.lucinoRight, 13);
  WaitButton();
  ClearWindow();
  PlateChange(MilldorePlate);
  Pose(c.heroActor, 6);
  Lines({";20ああ;5、;5、;5、;5。", ";20嫌というほど聞かされた;5、;5、;5、;5。"});
  Unpose(c.heroActor, 8);
  WaitButton();
  ClearWindow();
  PlateChange(LucinoPlate);
  Page({";20、;5、;5、;15聖王イルウェンが、;15神より授かった力で",
        "魔を封じ、;15王国に千年の平和をもたらしたという話です。;20"});
  PlateChange(MilldorePlate);
  Line(";20ただのおとぎ話だ;5、;5、;5、;5。;40");
  Pose(c.heroActor, 6);
  Line(";20子供に聞かせる寝物語にすぎない。;20");
  Unpose(c.heroActor, 8);
  WaitButton();
  ClearWindow();
  PlateChange(LucinoPlate);
  Pose(c.lucinoRight, 6);
  Line(";20ええ、;15普通はそう思うでしょう。");
  Unpose(c.lucinoRight, 8);
  Line(";20この町の人々も、;15ほとんどがそうです。;20");
  WaitButton();
  ClearWindow();
  Pose(c.lucinoRight, 11);
  Lines({";20ですが私は、;15あの伝説は本当にあったことだと考えています。",
         ";20そして、;15オルドラド王国はこの地にあったのだと。;20"});
  Unpose(c.lucinoRight, 13);
  WaitButton();
  ClearWindow();
  PlateChange(MilldorePlate);
  Page({";20、;5、;5、;5。"});
  PlateChange(LucinoPlate);
  Page({";20ところが、;15それほど栄えた王国が、;15ある時を境に", "歴史から跡形もなく消えてしまったのです。;20"});
  Pose(c.lucinoRight, 6);
  Lines({";20聖王が封じたという魔;5、;5、;5、;5。", ";20イヴァリーの塔に現れた悪魔;5、;5、;5、;5。",
         ";20その二つを結びつければ、;15王国が消えた謎も", "解けるのではないかと思うのです;5、;5、;5、;5。"});
  Unpose(c.lucinoRight, 8);
  WaitButton();
  ClearWindow();
  Page({";20あのような悪魔が、;15ほかにもいるのかもしれません;5、;5、;5、;5。",
        ";20リアンツやゼメアなら、;15何か知っているかもしれませんが;5、;5、;5、;5。",
        ";20今はまだ、;15何とも言えませんね;5、;5、;5、;5。"});
}

void Apology(const Cast& c) {
  using namespace frame;
  PlateChange(MilldorePlate);
  Pose(c.heroActor, 6);
  Line(";20、;5、;5、;5。;40");
  Unpose(c.heroActor, 8);
  WaitButton();
  ClearWindow();
  PlateChange(LucinoPlate);
  ContinuedLine(";20いや、");
  Gesture(c.lucinoRight, 9, 1);
  Line(";15すみません。;15つい一人で話し込んでしまいました。");
  Barrier();
  Lines({";20貴重なお話を聞かせていただき、;15感謝します。", ";20とても参考になりました。;20"});
  WaitButton();
  ClearWindow();
  ContinuedLine(";20お礼、;15と言っては何ですが");
  Pose(c.lucinoRight, 6);
  Lines({"、;15カルという人のことを", "知っている限りお話ししましょう。;20"});
  Unpose(c.lucinoRight, 8);
  WaitButton();
  ClearWindow();
  PlateChange(MilldorePlate);
  Page({";20、;5、;5、;5。"});
}

void StrangersQuestion(const Cast& c) {
  using namespace frame;
  PlateChange(LucinoPlate);
  Page({";20何年も前のことです。", ";20名も名乗らない男が、;15私を訪ねてきたことがありました。;20"});
  Page({";20当時の私は、;15学者として少しは名が知られていまして、", ";20話を聞きに来る人は、;15それこそ大勢いました。",
        ";20その男も、;15そうした一人にすぎなかったのです。;20"});
  Page({";20ですが、;15その男はオルドラド王国の歴史に、", "私以上に通じていました。",
        ";20そして、;15「なぜ王国は滅んだのか」と尋ねたのです。;20"});
  PlateChange(MilldorePlate);
  Page({";20それで、;15あんたは何と答えたんだ？;20"});
  PlateChange(LucinoPlate);
  Page({";20確かなことは、;15何もわかっていませんでした。", ";20ですから、;15わかっていることを並べてみたのです。",
        ";20すると、;15ひとつの答えが見えてきました。;20"});
  Pose(c.lucinoRight, 6);
  Line(";20王国は、;15一夜にして消えた;5、;5、;5、;5。");
  Unpose(c.lucinoRight, 8);
  Line(";40そして、;15魔を封じた聖王もまた消えた;5、;5、;5、;5。");
  WaitButton();
  ClearWindow();
  Page({";20「王国は、;15封じた魔によって滅ぼされた」と。;20"});
  ContinuedLine(";20その男と私が");
  Gesture(c.lucinoRight, 9, 1);
  Line("交わした言葉は、;15そう多くはありません。");
  Barrier();
  Line(";20話したのは、;15ただそれだけのことです。;20");
  WaitButton();
  ClearWindow();
}

void TakesARoom(const Cast& c) {
  using namespace frame;
  PlateChange(MilldorePlate);
  Page({";20その男は、;15今どこに？;20"});
  PlateChange(LucinoPlate);
  Lines({";20さあ、;15私にもわかりません。", ";20ただ、;15あの男もまた何かを追っていた;5、;5、;5、;5。"});
  Pose(c.lucinoRight, 11);
  Line(";20そんな気がしてならないのです。;20");
  Unpose(c.lucinoRight, 13);
  WaitButton();
  ClearWindow();
  PlateChange(MilldorePlate);
  Pose(c.heroActor, 6);
  Line(";20、;5、;5、;15そうか。;20");
  Unpose(c.heroActor, 8);
  WaitButton();
  ClearWindow();
  Page({";20エルオ、;15しばらくこの町に部屋を借りたい。;20"});
  Barrier();
  Exchange(c.lucinoRight, c.eruoRight, EruoPlate);
  Gesture(c.eruoRight, 5, 3);
  Line(";20おう、;15任せときな！");
  Barrier();
  Pause(20);
  Line(";20その代わり、;15面白い話が入ったら俺にも教えてくれよ。;20");
  WaitButton();
  ClearWindow();
  PlateChange(MilldorePlate);
  Page({";20ああ、;15約束しよう。", ";20今日はもう休ませてもらう。;20"});
  Barrier();
  story::ActorOut(c.heroActor);
  story::ActorOut(c.eruoRight);
  Barrier();
  WindowClose();
  Barrier();
  // One after another on the hero's own queue.
  story::TurnToFacing(c.hero, ArrivalPoint);
  story::Walk(c.hero, LeavingPoint);
  story::SetMotion(c.hero, 0, 1);
  Barrier();
  story::Sound(DoorSe);
  Barrier();
  story::CameraMove(80, {7.735f, 2.241f, -3.377f}, {6.378f, 0.893f, -6.949f});
  Barrier();
  Pause(40);
}

void TheTwoAlone(const Cast& c) {
  using namespace frame;
  story::TurnToward(c.eruo, c.lucinoAtStart);
  Barrier();
  story::ActorIn(c.lucinoLeft);
  story::ActorIn(c.eruoRight);
  Opening(EruoPlate);
  Line(";20なあ、;15ルシーノ;5、;5、;5、;5。");
  Pose(c.eruoRight, 11);
  Line(";20あいつは、;15いったい何者なんだ？;20");
  Unpose(c.eruoRight, 13);
  WaitButton();
  ClearWindow();
  PlateChange(LucinoPlate);
  Page({";20さあ;5、;5、;5、;5。"});
  PlateChange(EruoPlate);
  Page({";20とぼけるなよ。", ";20あんたのことだ、;15何か気づいてるんだろ？", ";20少しくらい教えてくれたっていいじゃないか。;20"});
  Barrier();
  story::TurnToward(c.lucino, c.eruoAtStart);
  Barrier();
  PlateChange(LucinoPlate);
  Page({";20今はまだ、;15お話しできません;5、;5、;5、;5。", ";20確かなことは、;15何ひとつないのですから。",
        ";20いずれ、;15時が来れば;5、;5、;5、;5。"});
  PlateChange(EruoPlate);
  Pose(c.eruoRight, 15);
  Line(";20ちぇっ、;15もったいぶりやがって;5、;5、;5、;5。");
  Unpose(c.eruoRight, 17);
  WaitButton();
  ClearWindow();
  PlateChange(LucinoPlate);
  Page({";20そうすねないでください;5、;5、;5、;5。", ";20あなたにも、;15いずれわかる時が来ます。", ";20そう遠くないうちに;5、;5、;5、;5。"});
}

void Closing(const Cast& c) {
  using namespace frame;
  Barrier();
  story::ActorOut(c.lucinoLeft);
  story::ActorOut(c.eruoRight);
  Barrier();
  WindowClose();
  Barrier();
  Pause(20);
  story::FadeOut();
  Barrier();
  Pause(40);
  // Written now, so it holds for the whole scene: the window is drawn over
  // the interface and its fade, and the last line stays readable on black.
  story::DrawWindowOverInterface();
  Barrier();
  story::Speaker(LucinoPlate);
  WindowOpen();
  Page({";20彼の旅は、;15まだ始まったばかりなのですから;5、;5、;5、;5。"});
  Barrier();
  WindowClose();
  Barrier();
  Pause(40);
  // The field hands over to the loading loop, which then starts the ending.
  story::SceneChange("", 0, SceneEnding);
}

}  // namespace

void Event_07(uint32_t, std::string) {
  ScriptRun run("Event_07");
  const Cast cast = SetUp();
  Arrival(cast);
  TowerReport(cast);
  OldKingdom(cast);
  Apology(cast);
  StrangersQuestion(cast);
  TakesARoom(cast);
  TheTwoAlone(cast);
  Closing(cast);
}

}  // namespace niseScript
