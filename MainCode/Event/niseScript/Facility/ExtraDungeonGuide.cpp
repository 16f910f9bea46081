// The extra dungeon's arrival: at the entrance the hero's equipment comes
// off, and on the first visit the guide walks up and tells the dungeon's
// rules; on every other arrival the guide stays hidden and the screen
// fades in. The rules themselves are kept by the field, the status and the
// items; here they are only told.
#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Field/TFieldManager.h"
#include "Item/TItemManager.h"

namespace niseScript {

namespace {

using Lines = std::initializer_list<std::string_view>;

constexpr uint32_t Guide = 50001;
constexpr uint32_t GuidePoint = 1;
constexpr uint32_t GuideSeenFlag = 996;
constexpr const char* GuidePlate = "迷宮案内のマクス";
const D3DXVECTOR3 Eye(35.265f, 1.758f, -99.114f);
const D3DXVECTOR3 LookAt(33.873f, 0.885f, -95.091f);

const Lines GuideSpeech[] = {
    {";40驚いたかい？;20", ";20ここも遺跡の一部なんだが、;15妙な力に支配されていてな。;20",
     ";20外の世界の常識ってやつが、;15ここでは", "まったく通用しねえんだ。;20"},
    {";20分かっているのは;5、;5、;5、;5。", ";20ここに来た奴はみんなレベルが１になっちまうってこと。;20",
     ";20奥で経験を積んでも、;15本当のレベル以上にはならねえ。;20", ";20外に出りゃ、;15元のレベルに戻るから安心しな。;20"},
    {";20それと、;15ひとつの階にずっと居続けることはできねえ。;20",
     ";20時間が来ると、;15無理やり入り口に戻されちまうんだ。;20",
     ";20そうなると、;15迷宮で拾ったお宝は袋から消えちまう。;20", ";20まあ、;15夢だと思ってあきらめるんだな;5、;5、;5、;5。"},
    {";20それから、;15迷宮にはアイテムを持ち込めねえ。;20", ";20持ち物は全部、;15ここに置いていってもらうぜ。;20"},
    {";20袋いっぱいの薬を持ってきても、;15使えねえし持ち込めねえ。;20",
     ";20だが、;15中で見つけたＥｘアイテムなら使えるぜ。;20", ";20よく探してみるんだな。;20"},
    {";20それでも、;15奥にはお宝が眠ってるって噂でな。;20", ";20腕自慢のハンターが大勢やって来るのさ。;20"},
    {";20レベル１じゃ、;15強い装備は身に着けられねえ。;20",
     ";20だが、;15奥でレベルが上がれば、;15また装備できるようになる。;20", ";20よく考えてから進むんだな。"},
};

void HiddenArrival(TEventObject* guide) {
  if (guide != nullptr) guide->Hide();
  Barrier();
  Hold(5);
  story::FadeIn();
}

// From black with the panel up: the guide walks to his point while the
// screen clears, speaks, and is gone when the screen comes back.
void FirstVisit(TEventObject* hero, TEventObject* guide) {
  GetEventManager()->SetGlobalFlag(GuideSeenFlag, 1);
  story::CoverScreen();
  story::HidePanel();
  GetEventManager()->CreateEventCamera();
  HoldInIdle(hero);
  HoldInIdle(guide);
  SetMotion(hero, 0, 1);
  TEventActor* heroActor = MakeActor(hero, 1);
  TEventActor* guideActor = MakeActor(guide, 0);
  story::CameraOn();
  story::Shot(Eye, LookAt);
  Barrier();
  Hold(40);
  WalkTo(guide, GuidePoint);
  SetMotion(guide, 0, 1);
  story::FadeIn();
  Barrier();
  ActorSlide(heroActor, true);
  ActorSlide(guideActor, true);
  Speaker(GuidePlate);
  WindowFade(WindowAndPlate, true);
  Barrier();
  for (const Lines& page : GuideSpeech) {
    for (const std::string_view line : page) Line(line);
    WaitButton();
    ClearWindow();
  }
  Barrier();
  ActorSlide(heroActor, false);
  ActorSlide(guideActor, false);
  Barrier();
  WindowFade(WindowAndPlate, false);
  Barrier();
  story::FadeOut();
  Barrier();
  story::CameraOff();
  ShowObject(guide, false);
  Barrier();
  Hold(80);
  Barrier();
  story::FadeIn();
  story::PanelIn();
}

}  // namespace

void ExtraMapIn(uint32_t eventNumber, std::string) {
  ScriptRun run("ExtraMapIn");
  TEventObject* start = FindPlainObject(eventNumber);
  TEventObject* guide = FindObject(Guide);
  // The guide neither pushes nor is pushed.
  if (guide != nullptr) guide->GetCharacter()->SetBodyRank(TCharacter::RankNone);
  // Once per visit of the map.
  if (start != nullptr) start->DisableTrigger();
  if (*GetFieldManager()->GetFloor() != 0) {
    HiddenArrival(guide);
    return;
  }
  GetItemManager()->UnequipAll();
  if (GetEventManager()->GetGlobalFlag(GuideSeenFlag) != 0) {
    HiddenArrival(guide);
    return;
  }
  FirstVisit(FindObject(0), guide);
}

}  // namespace niseScript
