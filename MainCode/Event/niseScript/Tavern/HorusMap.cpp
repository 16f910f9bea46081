// The map maker sells the tower's map once, for 1000 ベル; a hero who owns
// it (bag or storage) only hears him talk of maps. Money and ownership are
// read while the talk builds; the map and the money change when "buy" is
// confirmed, the map first.
#include "Event/TChoiceCommand.h"
#include "Event/niseScript/Talk/OptionList.h"
#include "Event/niseScript/Tavern/TavernTalks.h"
#include "EventCommand/TItemCommands.h"
#include "EventCommand/TMoneyCommands.h"
#include "Global/ItemServices.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace niseScript::tavern {

namespace {

constexpr uint32_t TowerMap = 9991;
constexpr uint32_t Price = 1000;
constexpr uint32_t GreetingMotion = 31, PartingMotion = 32, SittingMotion = 28;

constexpr const char* HandOver1 = ";20まいど、;15これがイヴァリーの塔の地図だ。;20";
constexpr const char* HandOver2 = ";20地図は『Ｆ１』キーでも見られるからな。";
constexpr const char* ShortOfMoney = ";20おや、;15お金が足りないようだね。";
constexpr const char* Refused = ";20そうかい;5、;5、;5、;5。";
constexpr const char* Exploring1 = ";20地図があれば、;15探索がずっと楽になるだろう。";
constexpr const char* Exploring2 = ";20今は他の地図作りにも精を出しているところさ。";

void OfferMap() {
  TChoiceCommand& choice = frame::ChoiceFrame("地図はいかがですか？", "イヴァリーの塔の地図（１０００ベル）", "いらない", "");
  OptionList buy(choice, 0);
  if (GetStatusManager()->GetHeroStatus()->GetMoney() >= Price) {
    buy.Add(new TGiveItemCommand(TowerMap, 0));
    buy.Add(new TPayMoneyCommand(Price));
    buy.Lines({HandOver1, HandOver2});
  } else {
    buy.Lines({ShortOfMoney});
  }
  OptionList refuse(choice, 1);
  refuse.Lines({Refused});
}

}  // namespace

void HorusMap(const frame::Conversation& talk) {
  PlayMotion(talk.partner, GreetingMotion, 1, 0);
  frame::Opening("地図職人ホルス");
  if (HoldsItem(TowerMap)) Lines({Exploring1, Exploring2});
  else OfferMap();
  WaitButton();
  LeaveInMotion(talk, PartingMotion, SittingMotion);
}

}  // namespace niseScript::tavern
