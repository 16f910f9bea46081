// The service keepers: the storage keeper's counter, the blacksmith, the
// three shops, the alchemist and the monster book's stand. The greeting
// flags are read and written while the script builds, so a visit's count
// is in place before its first line types out.
#include "Event/FacilityMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/Facility/ServiceTalk.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "EventCommand/EnemyBookCommandMaker.h"

namespace niseScript {

namespace {

using service::Keeper;
using Greeting = std::vector<std::vector<std::string_view>>;

constexpr uint32_t SmithGreetingFlag = 991;
constexpr uint32_t TraderGreetingFlag = 994;
constexpr uint32_t AlchemistGreetingFlag = 995;

constexpr Keeper Smith{50001, "仕事人ベルロス"};
constexpr Keeper WeaponDealer{50001, "武器マニアのロジーニ"};
constexpr Keeper ItemDealer{50003, "商売上手のレナ"};
constexpr Keeper Trader{50003, "世渡り上手なベッチ", true};
constexpr Keeper Alchemist{50002, "研究熱心なルオ"};

constexpr const char* SmithWelcome = ";20いらっしゃい。";
constexpr const char* SmithBarrel1 = ";20俺の左にある樽には、もう誰も使わねえ武器が入ってる。;20";
constexpr const char* SmithBarrel2 = ";20必要なら持っていっていいぜ。";
constexpr const char* WeaponWelcome = "おっ、いらっしゃい！";
constexpr const char* ItemWelcome = "いらっしゃいませ～。";
constexpr const char* TraderStory1 = ";20ここは儲かるんですよ。;15鍛冶屋で金の足りない方が品を売りに来る。;20";
constexpr const char* TraderStory2 = ";20ついでに、;15うちで買い物もしていってくれますしね。;20";
constexpr const char* TraderThanks = ";20ベルロスの旦那には感謝してますよ。";
constexpr const char* TraderDropIn = ";20また気軽に寄ってくださいな。";
constexpr const char* TraderInvite = ";20うちの店も見ていってくださいな。";
constexpr const char* AlchemistIntro1 = ";20私はここで武器や防具、;15道具の研究をしているんだ。;20";
constexpr const char* AlchemistIntro2 = ";20強化アイテムを渡してくれれば、店にいい品が並ぶようになるぞ。;20";
constexpr const char* AlchemistIntro3 = ";20どんな強化アイテムでもいい、;15どんどん持ってきてくれ。";
constexpr const char* AlchemistAsk = ";20何か持ってきてくれたのかい？";

uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
void SetFlag(uint32_t id, uint16_t value) { GetEventManager()->SetGlobalFlag(id, value); }

}  // namespace

// No greeting: the bare window comes up and the keeper's menu opens.
void Barn(uint32_t, std::string) {
  ScriptRun run("Barn");
  const vornSDK::VTL::smart_ptr<TEventCommand> menu(MakeBarnMenu());
  TEventObject* hero = FindObject(0);
  HoldInIdle(hero);
  SetMotion(hero, 0, 1);
  story::PanelOut();
  WindowFade(WindowAlone, true);
  Barrier();
  GetEventManager()->AddCommand(menu, true);
  story::PanelIn();
}

// A welcome, on the second visit the hint about the barrel of spare gear.
void BlackSmith(uint32_t, std::string) {
  ScriptRun run("BlackSmith");
  const vornSDK::VTL::smart_ptr<TEventCommand> menu(MakeBlackSmithMenu());
  Greeting greeting{{SmithWelcome}};
  switch (Flag(SmithGreetingFlag)) {
    case 0:
      SetFlag(SmithGreetingFlag, 1);
      break;
    case 1:
      SetFlag(SmithGreetingFlag, 2);
      greeting = {{SmithBarrel1, SmithBarrel2}};
      break;
    default:
      break;
  }
  service::ServiceTalk(Smith, greeting, menu);
}

void WeponShop(uint32_t, std::string) {
  ScriptRun run("WeponShop");
  const vornSDK::VTL::smart_ptr<TEventCommand> menu(MakeShopMenu(1));
  service::ServiceTalk(WeaponDealer, {{WeaponWelcome}}, menu);
}

void ItemShop(uint32_t, std::string) {
  ScriptRun run("ItemShop");
  const vornSDK::VTL::smart_ptr<TEventCommand> menu(MakeShopMenu(2));
  service::ServiceTalk(ItemDealer, {{ItemWelcome}}, menu);
}

// The trader beside the blacksmith tells on the first visit why business
// is good here; he faces the hero and turns back after the menu.
void BlackSmithShop(uint32_t, std::string) {
  ScriptRun run("BlackSmithShop");
  const vornSDK::VTL::smart_ptr<TEventCommand> menu(MakeShopMenu(3));
  if (Flag(TraderGreetingFlag) == 0) {
    SetFlag(TraderGreetingFlag, 1);
    service::ServiceTalk(Trader, {{TraderStory1, TraderStory2, TraderThanks}, {TraderDropIn}}, menu);
  } else {
    service::ServiceTalk(Trader, {{TraderInvite}}, menu);
  }
}

void BuildUp(uint32_t, std::string) {
  ScriptRun run("BuildUp");
  const vornSDK::VTL::smart_ptr<TEventCommand> menu(MakeBuildUpMenu(1));
  if (Flag(AlchemistGreetingFlag) == 0) {
    SetFlag(AlchemistGreetingFlag, 1);
    service::ServiceTalk(Alchemist, {{AlchemistIntro1, AlchemistIntro2, AlchemistIntro3}}, menu);
  } else {
    service::ServiceTalk(Alchemist, {{AlchemistAsk}}, menu);
  }
}

// The screen goes dark, the monster book runs in front of the field, and the
// field comes back once it has closed. The window is drawn over the town's
// interface while the book's event runs and put back beneath it as the event
// ends; else a keeper's menu opened next on the map (the storage keeper's,
// which leaves the empty window open) would lie under that window.
void EnemyBook(uint32_t, std::string) {
  // Made first: without the screens' maker nothing of the event is queued.
  const vornSDK::VTL::smart_ptr<TEventCommand> book(MakeEnemyBookCommand());
  GetMessageWindow()->drawOrderFlag = false;
  HoldHeroStanding("EnemyBook");
  story::PanelOut();
  story::FadeOut();
  WindowFade(WindowAlone, true);
  Barrier();
  GetEventManager()->AddCommand(book, true);
  Barrier();
  Hold(2);
  WindowFade(WindowAlone, false);
  story::FadeIn();
  story::PanelIn();
  File(new TWindowBeneathInterfaceCommand);
}

}  // namespace niseScript
