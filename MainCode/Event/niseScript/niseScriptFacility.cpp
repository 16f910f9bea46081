// The services, the tutorial explanations, the town street, the extra
// dungeon's treasures and boss rooms, and the report of a carried-over save.
#include "Event/FacilityMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/niseScript/SceneSteps.h"
#include "Event/niseScript/Talk/TalkSteps.h"
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"
#include "EventCommand/EnemyBookCommandMaker.h"
#include "EventCommand/TScreenCommands.h"

namespace niseScript {

// The screen goes dark, the monster book runs in front of the field, and the
// field comes back once it has closed. The window is drawn over the town's
// interface until the next map load.
void EnemyBook(uint32_t, std::string) {
  // Made first: without the screens' maker nothing of the event is queued.
  const vornSDK::VTL::smart_ptr<TEventCommand> book(MakeEnemyBookCommand());
  GetMessageWindow()->drawOrderFlag = false;
  HoldHeroStanding("EnemyBook");
  Queue(new TStatusPanelSlideCommand(0));
  QueueFadeOut();
  Queue(new TMessageWindowFadeCommand(1, 1));
  Barrier();
  GetEventManager()->AddCommand(book, true);
  Barrier();
  Hold(2);
  Queue(new TMessageWindowFadeCommand(1, 0));
  QueueFadeIn();
  Queue(new TStatusPanelSlideCommand(1));
}

// Until the keeper's own words are written, the counter opens the storage
// menu at once over the message window.
void Barn(uint32_t, std::string) {
  // Made first: without the storage library's maker nothing is queued.
  const vornSDK::VTL::smart_ptr<TEventCommand> menu(MakeBarnMenu());
  LogPartialOnce("Barn", "the keeper's words are not written yet; the storage menu opens at once");
  HoldHeroStanding("Barn");
  Queue(new TMessageWindowFadeCommand(1, 1));
  GetEventManager()->AddCommand(menu, true);
}

// Until its dialogue is written: the message window comes up and the
// blacksmith's menu opens.
void BlackSmith(uint32_t, std::string) {
  LogPartialOnce("BlackSmith", "the blacksmith's words are not written yet; the menu opens at once");
  const vornSDK::VTL::smart_ptr<TEventCommand> menu(MakeBlackSmithMenu());
  Queue(new TMessageWindowFadeCommand(0, 1));
  GetEventManager()->AddCommand(menu, true);
}

namespace {

// The counters' own words come with their scripts; until then the window
// fades in over the standing hero and the counter's menu (made first by the
// caller: without its maker nothing of the event is queued) opens at once.
// The menu fades the window out when it closes.
void OpenCounter(const char* script, const vornSDK::VTL::smart_ptr<TEventCommand>& menu, const char* notice) {
  LogPartialOnce(script, notice);
  GetMessageWindow()->drawOrderFlag = true;
  HoldHeroStanding(script);
  Barrier();
  Queue(new TMessageWindowFadeCommand(1, 1));
  Barrier();
  GetEventManager()->AddCommand(menu, true);
}

void OpenShop(const char* script, uint32_t shopId) {
  OpenCounter(script, MakeShopMenu(shopId), "the clerk's greeting is not written yet; the shop menu opens at once");
}

}  // namespace

void WeponShop(uint32_t, std::string) { OpenShop("WeponShop", 1); }
void ItemShop(uint32_t, std::string) { OpenShop("ItemShop", 2); }
void BlackSmithShop(uint32_t, std::string) { OpenShop("BlackSmithShop", 3); }
NISE_PARTIAL_SCRIPT(Training)
// Until the alchemist's words are written, his research opens at once.
void BuildUp(uint32_t, std::string) {
  OpenCounter("BuildUp", MakeBuildUpMenu(1), "the alchemist's words are not written yet; his research opens at once");
}
NISE_PARTIAL_SCRIPT(ExpSave)
NISE_PARTIAL_SCRIPT(ExpTP)
NISE_PARTIAL_SCRIPT(ExpWay)
NISE_PARTIAL_SCRIPT(ExtraTreasureWepon)
NISE_PARTIAL_SCRIPT(ExtraTreasureRing)
NISE_PARTIAL_SCRIPT(Before_ExtraTreasureWepon)
NISE_PARTIAL_SCRIPT(Before_ExtraTreasureRing)
NISE_PARTIAL_SCRIPT(StopAnimationNo)
NISE_PARTIAL_SCRIPT(ExtraBossIn)
NISE_PARTIAL_SCRIPT(ExtraBossOut)
NISE_PARTIAL_SCRIPT(ExtraBoss_1)
NISE_PARTIAL_SCRIPT(ExtraBoss_2)
NISE_PARTIAL_SCRIPT(ExtraBoss_3)
NISE_PARTIAL_SCRIPT(ExtraBoss_4)
NISE_PARTIAL_SCRIPT(ExtraBoss_5)
NISE_PARTIAL_SCRIPT(ExtraMapIn)
NISE_PARTIAL_SCRIPT(LoadMsg)

}  // namespace niseScript
