// The alchemist's coin exchange: three iron coins of the bag for the
// アイアン, three silver ones for the シルバー. He introduces himself first,
// and announces the silver offer once the hero holds a silver coin
// anywhere; the announcements are counted while the script builds.
#include <vector>

#include "Event/TEventManager.h"
#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "EventCommand/TItemCommands.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Item/TItemManager.h"

namespace niseScript {

namespace {

constexpr uint32_t Alchemist = 50002;
constexpr const char* AlchemistPlate = "錬金士リオバ";
constexpr uint32_t IntroducedFlag = 9000;
constexpr uint32_t SilverToldFlag = 9011;
constexpr size_t CoinsAsked = 3;

struct Offer {
  uint32_t coin;
  uint32_t reward;
  const char* offer;
  const char* question;
  const char* given;
};
constexpr Offer Iron{1051, 1031, ";20アイアン硬貨を３枚もってきたらアイアンと交換してやろう。", "アイアン硬貨を３枚渡しますか？",
                     ";20約束どおり、アイアンをやろう。;20"};
constexpr Offer Silver{1052, 1032, ";20シルバー硬貨を３枚もってきたらシルバーと交換してやろう。",
                       "シルバー硬貨を３枚渡しますか？", ";20約束どおり、シルバーをやろう。;20"};

constexpr const char* Research = ";20わしはここを借りて、;15錬金術の研究をしておる。;20";
constexpr const char* SilverSeen = ";20おぬし、シルバー硬貨を持っておるようじゃな。;20";
constexpr const char* ComeAgain = ";20また来るがよい。";
constexpr const char* NothingToSay = ";20特に話すことはないのう。";

uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
void SetFlag(uint32_t id, uint16_t value) { GetEventManager()->SetGlobalFlag(id, value); }

// The serials of the bag's first coins of the id, lowest first (at most three).
std::vector<uint32_t> CoinsInTheBag(uint32_t coin) {
  std::vector<uint32_t> serials;
  for (const auto& [serial, item] : GetItemManager()->GetBag()) {
    if (item->itemId != coin) continue;
    serials.push_back(serial);
    if (serials.size() == CoinsAsked) break;
  }
  return serials;
}

// Yes takes the coins and gives the item while the answer types out.
void Exchange(const Offer& offer, const std::vector<uint32_t>& coins) {
  Hold(20);
  TChoiceCommand& choice = talk::YesNoChoice(offer.question);
  AddAnswer(choice, Yes, new TClearMessageCommand());
  for (const uint32_t serial : coins) AddAnswer(choice, Yes, new TRemoveItemCommand(serial));
  AddAnswer(choice, Yes, new TGiveItemCommand(offer.reward, 0));
  AddAnswer(choice, Yes, new TMessageCommand(offer.given, 1));
  AddAnswer(choice, Yes, new TMessageCommand(ComeAgain, 1));
  AddAnswer(choice, No, new TClearMessageCommand());
  AddAnswer(choice, No, new TMessageCommand(NothingToSay, 1));
}

}  // namespace

void Scholar(uint32_t, std::string) {
  ScriptRun run("Scholar");
  const talk::Talk t = talk::TalkOpening(Alchemist, AlchemistPlate, {.actorStance = true, .heroTurn = true, .speakerMotion = {}});
  if (Flag(IntroducedFlag) == 0) {
    SetFlag(IntroducedFlag, 1);
    Lines({Research, Iron.offer});
  } else if (Flag(SilverToldFlag) == 0 && GetItemManager()->HasItem(Silver.coin)) {
    SetFlag(SilverToldFlag, 1);
    Lines({SilverSeen, Silver.offer});
  } else if (const std::vector<uint32_t> iron = CoinsInTheBag(Iron.coin); iron.size() == CoinsAsked) {
    Exchange(Iron, iron);
  } else if (const std::vector<uint32_t> silver = CoinsInTheBag(Silver.coin); silver.size() == CoinsAsked) {
    Exchange(Silver, silver);
  } else {
    Line(Flag(SilverToldFlag) == 1 ? Silver.offer : Iron.offer);
  }
  WaitButton();
  ClearWindow();
  talk::TalkClosing(t, {.finalBarrier = true});
}

}  // namespace niseScript
