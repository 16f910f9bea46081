// The tutorial explanations: the bare window over the held hero, a short
// opening, the subject's pages. The save tutorial tours the town's
// facilities with the event camera from black, names the player's own
// action key and pad button, and enters the map anew at its end.
#include "AppFrame/vornInput.h"
#include "AppFrame/vornKeyNames.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Global/SharedServices.h"

namespace niseScript {

namespace {

using vornSDK::AppFrame::CInput;
using Lines = std::initializer_list<std::string_view>;

// The assignment whose press the triggers test: "D" of the input file.
constexpr int ActionButton = 7;
constexpr const char* TownMap = "hus00f_07_00.bmap";

constexpr const char* Opening = ";20簡単なゲームの説明をします。";

const Lines TransporterBack = {
    ";20トランスポーターを使うと、この場所に戻ってきます。;20",
    ";20また、;15ここでアクションボタンを押すと、;15トランスポーターを",
    "使った場所に一度だけ戻ることができます。;20"};
const Lines TransporterReset = {";20しかし宿泊するとトランスポーターはリセットされます。;20",
                                    ";20同様に、;15ロードをした場合もトランスポーターはリセットされます。"};

const Lines RelayHere = {";20ここに中継ポイントがあります。;20",
                             ";20中継ポイントの上でアクションボタンを押すと、",
                             "中継ポイントを使用することができます。;20"};
const Lines RelayWays = {";20中継ポイントはダンジョンの中にもあり、;15そこから",
                             "この場所へ戻ってくることができます。;20",
                             ";20また、;15町の中継ポイントからは、;15ダンジョンで最後に",
                             "使った中継ポイントへ行くことができます。"};
const Lines RelayRule = {";20また中継ポイントは宿泊した後でも機能し、;15ロード後でも使用できます。"};

constexpr const char* SaveHere = ";20ここがセーブポイントです。;20";
constexpr const char* SaveHow = ";20ここでアクションボタンを押すとセーブができます。;20";
constexpr const char* KeyFormat = ";20アクションボタンは'%s'キーです。;20";
constexpr const char* PadFormat = ";20ゲームパッドでは'%s'です。";
const Lines TalkAndDoors = {";20アクションボタンは町の人と話したり、;15扉を開けたりする",
                                "ときにも使います。"};
const Lines StorageHere = {";20これは倉庫です。;20",
                               ";20アイテムは分類ごとに８個づつしか持てませんが、;15持ちきれないアイテム",
                               "をここに保管することができます。;20"};
const Lines ClassChange = {";20倉庫番のクラスチェンジでは、;15覚えたクラスに変更できます。;20",
                               ";20クラスにはそれぞれレベルがあり、;15クラスごとに",
                               "スキルや魔法を覚えていきます。;20"};
const Lines SkillList = {";20スキルの項目では、;15覚えたスキルや魔法を見ることができます。"};
const Lines InnBed = {";20ベッドで宿泊することにより日にちが経過し、;15体力を回復します。;20",
                          ";20日にちが経過すると武器屋、;15道具屋のアイテムが変わります。;20",
                          ";20また、;15ダンジョンで倒したモンスターが復活します。"};
const Lines MonsterBook = {";20これはモンスター図鑑です。;20",
                               ";20倒したモンスターの詳しい情報を見ることができます。"};

struct Stop {
  D3DXVECTOR3 eye;
  D3DXVECTOR3 target;
  uint16_t frames;
};
const Stop SavePointStop{{6.084f, 2.429f, -5.096f}, {2.68f, 0.605f, -6.541f}, 40};
const Stop StorageStop{{7.107f, 1.707f, -5.792f}, {4.142f, 0.84f, -2.721f}, 40};
const Stop InnStop{{9.022f, 2.307f, -4.213f}, {9.468f, 0.54f, -8.458f}, 1};
const Stop BookStop{{8.057f, 1.825f, -5.41f}, {5.638f, 0.875f, -8.293f}, 1};

void ShowPage(Lines lines) {
  for (const std::string_view line : lines) Line(line);
  WaitButton();
  ClearWindow();
}

// The window frame alone (the plate stays as it was) over the held hero.
void ExplanationOpening(TEventObject* hero) {
  HoldInIdle(hero);
  SetMotion(hero, 0, 1);
  Hold(20);
  Barrier();
  WindowFade(WindowAlone, true);
  Barrier();
  Hold(20);
  ShowPage({Opening});
}

void ExplanationClosing() {
  Barrier();
  WindowFade(WindowAlone, false);
  Barrier();
}

void GoTo(const Stop& stop) {
  Barrier();
  story::CameraMove(stop.frames, stop.eye, stop.target);
  Barrier();
}

// The name of what the action button is bound to now; "NON" unbound or
// without an input device.
std::string ActionKeyName() {
  const CInput* input = SharedInput.get();
  if (input == nullptr) return vornSDK::AppFrame::GetKeyName(vornSDK::AppFrame::InputNone);
  return vornSDK::AppFrame::GetKeyName(CInput::GetBindingCode(input->GetKeyBinding(ActionButton)));
}

std::string ActionPadName() {
  const CInput* input = SharedInput.get();
  if (input == nullptr) return vornSDK::AppFrame::GetPadButtonName(vornSDK::AppFrame::InputNone);
  return vornSDK::AppFrame::GetPadButtonName(CInput::GetBindingCode(input->GetPadBinding(ActionButton)));
}

}  // namespace

void ExpTP(uint32_t, std::string) {
  ScriptRun run("ExpTP");
  ExplanationOpening(FindObject(0));
  ShowPage(TransporterBack);
  ShowPage(TransporterReset);
  ExplanationClosing();
}

void ExpWay(uint32_t, std::string) {
  ScriptRun run("ExpWay");
  ExplanationOpening(FindObject(0));
  ShowPage(RelayHere);
  ShowPage(RelayWays);
  ShowPage(RelayRule);
  ExplanationClosing();
}

// The hero is not drawn during the tour; the map entered at the end sets
// him up anew and releases the event camera.
void ExpSave(uint32_t, std::string) {
  ScriptRun run("ExpSave");
  story::CoverScreen();
  story::HidePanel();
  GetEventManager()->CreateEventCamera();
  TEventObject* hero = FindObject(0);
  HoldInIdle(hero);
  if (hero != nullptr) hero->GetCharacter()->GetModel().RemoveFromScene();
  SetMotion(hero, 0, 1);
  // The names are those of the input configuration now.
  const std::string keyLine = vornSDK::Common::MakeString(KeyFormat, ActionKeyName().c_str());
  const std::string padLine = vornSDK::Common::MakeString(PadFormat, ActionPadName().c_str());

  story::CameraOn();
  Barrier();
  Hold(20);
  story::FadeIn();
  Barrier();
  WindowFade(WindowAlone, true);
  Barrier();
  Hold(20);
  ShowPage({Opening});

  GoTo(SavePointStop);
  ShowPage({SaveHere, SaveHow, keyLine, padLine});
  ShowPage(TalkAndDoors);
  GoTo(StorageStop);
  ShowPage(StorageHere);
  ShowPage(ClassChange);
  ShowPage(SkillList);
  GoTo(InnStop);
  ShowPage(InnBed);
  GoTo(BookStop);
  ShowPage(MonsterBook);

  ExplanationClosing();
  Barrier();
  story::FadeOut();
  story::SceneChange(TownMap, 0, SceneTown);
  story::FadeIn();
  story::PanelIn();
}

}  // namespace niseScript
