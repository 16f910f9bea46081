// ジウバ, who keeps the tower's gate: to a hero with the tower pass he offers
// to come along for a day, for 100 ベル (101 after he was lost in the tower
// once), when the party has room and the hero the money.
#include "Event/TEventManager.h"
#include "Event/TChoiceCommand.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/Town/StreetTalk.h"
#include "EventCommand/TJoinAllyCommand.h"
#include "EventCommand/TMoneyCommands.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "Field/TFieldManager.h"
#include "Global/ItemServices.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace niseScript::town {

namespace {

constexpr uint32_t TowerPass = 9409;
constexpr uint32_t HireFlag = 4000;
// Values of the flag HireFlag, not prices: Lost is 100 yet leads to the price 101, while
// ContractEnded is 101 and leads to 100.
enum Hire : uint16_t { NeverHired = 0, Hired = 1, Lost = 100, ContractEnded = 101 };
constexpr uint32_t GuideMonster = 10001;
constexpr uint32_t GuideLevel = 3;
constexpr uint16_t GuideContract = 1;  // one night's rest
constexpr size_t FullParty = 2;

constexpr const char* TowerHere = ";20ここはイヴァリーの塔だ。";
constexpr const char* MembersOnly = ";20ギルドの人間か、;15通行証を持ってる奴しか入れねェ。";
constexpr const char* PassFromJuo = ";20通行証なら酒場のジュオから貰うんだな。";
constexpr const char* Ready = ";20そいじゃァ行こうかい。";
constexpr const char* ComeAlong = ";20塔に行くんなら付き合ってやってもいいぜ。";
constexpr const char* Bored = ";20ここの番も退屈なんでな。";
constexpr const char* PartyFull = ";20、;5、;5、;15なんだ、;15もう連れで一杯じゃねェか。";
constexpr const char* ThinkOfMe = ";20少しは俺のことも考えてくれよな。";
constexpr const char* Reproach = ";20酷い目にあったから次は１０１ベルだな。";
constexpr const char* SeesPass = ";20お、;15通行証を持ってるじゃねェか。";
constexpr const char* Offer = ";20塔に行くんなら俺も付き合ってやろうか？";
constexpr const char* GuardingBores = ";20ここの番ばかりじゃ退屈でよ。";
constexpr const char* Price = ";20一日だけだが１００ベルで付き合ってやるよ。";
constexpr const char* Question = "ジウバを雇いますか？";
constexpr const char* Joined = "ジウバLv3を仲間にした";
constexpr const char* Cruel = ";5、;5、;5、;15冷てェなァ。";
constexpr const char* AnotherTime = ";20ま、;15また今度な。";

// Files both answers before the hero chooses. The money is not checked here, so the caller must
// have made sure that it covers the price.
void Hire(uint32_t price) {
  TChoiceCommand& choice = talk::YesNoChoice(Question);
  AddAnswer(choice, Yes, new TClearMessageCommand());
  AddAnswer(choice, Yes, new TSetGlobalFlagCommand(HireFlag, Hired));
  AddAnswer(choice, Yes,
            new TJoinAllyCommand(GuideMonster, GuideLevel, 0, 0, GuideContract, 0, 0, HireFlag, 0, 0, 0, 0, 0, 0, 0,
                                 1));
  AddAnswer(choice, Yes, new TPayMoneyCommand(price));
  AddAnswer(choice, Yes, new TMessageCommand(Ready, 1));
  AddAnswer(choice, Yes, new TNoticeCommand(Joined));
  AddAnswer(choice, No, new TClearMessageCommand());
  // The price stands in for the Lost state, which is not passed in. If the price after a loss
  // changes, this comparison must change with it.
  AddAnswer(choice, No, new TMessageCommand(price == 101 ? Cruel : AnotherTime, 1));
}

}  // namespace

// Goes through the refusals in order: no pass, already hired, party full, too little money. A path
// that returns early leaves its last lines in the window for the shared end to close.
void TowerGuide(StreetTalk&) {
  const uint16_t hire = GetEventManager()->GetGlobalFlag(HireFlag);
  // A pass in either the bag or the storage is enough.
  if (!BagHoldsItem(TowerPass) && !StorageHoldsItem(TowerPass)) {
    Say({{TowerHere}, {MembersOnly, PassFromJuo}});
    return;
  }
  if (hire == Hired) {
    Line(Ready);
    return;
  }
  // Tested after Hired, so a guide already hired says he is ready even when the party is full.
  if (GetFieldManager()->GetCompanions()->size() >= FullParty) {
    Lines({ComeAlong, Bored, PartyFull});
    return;
  }
  if (hire != NeverHired && hire != Lost && hire != ContractEnded) return;
  const uint32_t price = hire == Lost ? 101 : 100;
  // A hero whose contract has ended hears the same offer as one who never hired him.
  if (hire == Lost) {
    Lines({ThinkOfMe, Reproach});
  } else {
    Lines({SeesPass, Offer, GuardingBores, Price});
  }
  // The price has been named by now, but a hero who cannot pay is not asked. With a price of 100,
  // 100 is enough and 99 is not.
  if (GetStatusManager()->GetHeroStatus()->GetMoney() < price) return;
  WaitButton();
  ClearWindow();
  Barrier();
  Hire(price);
}

}  // namespace niseScript::town
