// Once all lessons are given the teacher joins the hero for 300 ベル: a
// reminder while he is hired, a refusal to a hero short of the money, else
// the offer. The flag, the companion, the money and the notice change only
// when "はい" is confirmed, one a frame on the main queue.
#include "Event/TChoiceCommand.h"
#include "Event/niseScript/Talk/OptionList.h"
#include "Event/niseScript/Tavern/TavernTalks.h"
#include "EventCommand/TJoinAllyCommand.h"
#include "EventCommand/TMoneyCommands.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace niseScript::tavern {

namespace {

// 1 while he is hired, 101 once his contract has run out.
constexpr uint32_t HiredFlag = 4001;
constexpr uint16_t Hired = 1;
constexpr uint32_t Fee = 300;
constexpr uint32_t TeacherMonster = 10002;
constexpr uint32_t TeacherLevel = 5;
constexpr uint16_t ContractRests = 3;

constexpr const char* Remember = ";20戦いの基本を忘れるなよ。";
constexpr const char* Offer = ";20３００ベルで、;15お前についていってやってもいいぞ。";
constexpr const char* Short1 = ";20と言いたいところだが、;15お前、;15３００ベルも持っていないのか。";
constexpr const char* Short2 = ";20金がなければ、;15話にならんな。";
constexpr const char* Drinking1 = ";20町にいる間は、;15ここで飲んでいる。";
constexpr const char* Drinking2 = ";20声をかけてくれれば、;15いつでもついていくぞ。";
constexpr const char* Recovery1 = ";20俺の体力は、;15宿屋に泊まるか、;15ダンジョンで";
constexpr const char* Recovery2 = "近くで薬を使ってもらわないと回復しない。";
constexpr const char* Recovery3 = ";20それだけは覚えておいてくれ。";
constexpr const char* AnotherTime = ";20また機会があったら誘ってくれ。";

void OfferHire() {
  frame::Page({Offer});
  frame::Barrier();
  TChoiceCommand& choice = frame::ChoiceFrame("ガンツェを雇いますか？", "はい", "いいえ", "");
  OptionList yes(choice, 0);
  yes.Add(new TSetGlobalFlagCommand(HiredFlag, Hired));
  yes.Add(new TJoinAllyCommand(TeacherMonster, TeacherLevel, 0, 0, ContractRests, 0, 0, HiredFlag, 0, 0, 0, 0, 0, 0,
                               0, 1));
  yes.Add(new TPayMoneyCommand(Fee));
  yes.Page({Drinking1, Drinking2});
  yes.Lines({Recovery1, Recovery2, Recovery3});
  yes.Add(new TNoticeCommand("ガンツェLv5を仲間にした"));
  OptionList no(choice, 1);
  no.Lines({AnotherTime});
}

}  // namespace

void GanzeHire() {
  if (FlagValue(HiredFlag) == Hired) Lines({Remember});
  else if (GetStatusManager()->GetHeroStatus()->GetMoney() < Fee) Lines({Offer, Short1, Short2});
  else OfferHire();
}

}  // namespace niseScript::tavern
