#include "chapter_facilities.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ClassChange/ClassChangeScreen.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Quest/TQuestManager.h"
#include "Shop/TBuildUpMenu.h"
#include "Shop/TShopMenu.h"
#include "Status/TStatusManager.h"
#include "chapter_screens.h"
#include "chapter_ways.h"
#include "town_steps.h"

namespace {

using namespace chapter_screens;

// The first town's counters (and the tavern owner's) by event object, and
// where the hero stands to use them, from the object.
constexpr uint32_t WeaponCounter = 110, ItemCounter = 111, AlchemistCounter = 113, StorageCounter = 114,
                   TavernOwner = 60015;
// The forge behind the first town's south-east house: its door there, the
// blacksmith's and his shop's counters and its way out.
constexpr uint32_t ForgeDoor = 117, Blacksmith = 110, BlacksmithsShopCounter = 112, ForgeWayOut = 1, TavernWayOut = 1;
constexpr Offset CounterFront{0, -1.4f};

constexpr uint32_t Bread = 1, GoldRing = 4105, StrengthStone = 5001, Warrior = 0x2, BreadRequest = 1;

// The first town's well and the first floor's way back up.
constexpr uint32_t TownWell = 101, WellWayUp = 203;

uint32_t SerialOf(uint32_t itemId, bool worn = false) {
  TItemManager& items = *GetItemManager();
  for (const auto& [serial, item] : items.GetBag()) {
    if (item->itemId == itemId && items.IsEquipped(*item) == worn) return serial;
  }
  throw std::runtime_error("no item " + std::to_string(itemId) + " in the bag");
}

// The first item of the kind in the bag, as the menus list it, that the hero
// does not wear; 0 when there is none.
uint32_t FirstUnworn(uint32_t kind) {
  TItemManager& items = *GetItemManager();
  TItemManager::ItemList listed;
  items.ListItems(listed, kind, TItemManager::ListBagById, 0, TItemManager::PocketSize);
  for (const auto& [id, item] : listed) {
    if (!items.IsEquipped(*item)) return item->serial;
  }
  return 0;
}

// What the hero wears: the weapon, the ring and the armour of each part.
std::vector<uint32_t> WornItems() {
  std::vector<uint32_t> worn;
  TItemManager& items = *GetItemManager();
  for (const auto& [kind, parts] : {std::pair{TItem::KindWeapon, 1u}, {TItem::KindRing, 1u}, {TItem::KindArmour, 3u}}) {
    for (uint32_t part = 0; part < parts; ++part) {
      if (const TItemManager::ItemPtr item = items.GetEquipped(kind, part)) worn.push_back(item->serial);
    }
  }
  return worn;
}

uint32_t IdOf(uint32_t serial) {
  const TItemManager::ItemPtr item = GetItemManager()->GetItem(serial);
  return item ? item->itemId : 0;
}

// From the square's west end back to the first town.
void BackToTheFirstTown(Route& route) {
  route.Note("The square's west end, past the barracks' and the tavern's doors, the road back to the first town.");
  route.WalkThrough({{28, -33}, {27, -29}, {12, -29}}, 0.6f);
  route.WalkTo(6, -32, 0.3f);
  route.UntilMap("id_00.bmap", 1000);
  route.UntilFieldSettled();
}

// The weapon shop's counter: the dagger sold (売る, 武　器, its row, はい).
void TheWeaponShop(Route& route, const ScreenWatch& screens) {
  route.Note("The weapon shop's counter: the first weapon the hero does not wear (the dagger) sold.");
  route.WalkThrough({{24, -30.5f}, {38, -31}}, 0.6f);
  OpenAt<TShopMenu>(route, screens, WeaponCounter, CounterFront, &TShopMenu::TopMenuInput, "the weapon shop");
  PressThrough<TShopMenu>(route, screens, {{Route::Down, &TShopMenu::TopMenuInput, "売る"},
                                           {Route::Confirm, &TShopMenu::SellMenuInput, "the sale's categories"},
                                           {Route::Confirm, &TShopMenu::SellListInput, "the bag's weapons"},
                                           {Route::Confirm, &TShopMenu::SellItemInput, "a weapon's row"}});
  const uint32_t sold = FirstUnworn(TItem::KindWeapon);
  if (sold == 0) throw std::runtime_error("the bag holds no weapon to sell");
  DownUntil<TShopMenu>(route, screens, &TShopMenu::SellItemInput,
                       [&](const TShopMenu& shop) { return shop.selectedSerial == sold; }, "the weapon to sell");
  PressThrough<TShopMenu>(route, screens, {{Route::Confirm, &TShopMenu::SellYesInput, "the sale's question"}});
  route.Press(Route::Confirm, 1);
  UntilReady(route, "the weapon sold", [&] { return !GetItemManager()->IsInBag(sold); });
  LeaveScreen<TShopMenu>(route, screens);
}

// At a shop's counter: 買う, the category so many rows down, the row of the
// item, はい; the shop left.
void BuyAt(Route& route, const ScreenWatch& screens, uint32_t counter, int categoryRow, uint32_t itemId,
           const std::string& shop) {
  OpenAt<TShopMenu>(route, screens, counter, CounterFront, &TShopMenu::TopMenuInput, shop);
  PressThrough<TShopMenu>(route, screens, {{Route::Confirm, &TShopMenu::BuyMenuInput, "買う"}});
  for (int k = 0; k < categoryRow; ++k) {
    PressThrough<TShopMenu>(route, screens, {{Route::Down, &TShopMenu::BuyMenuInput, "the next category"}});
  }
  PressThrough<TShopMenu>(route, screens, {{Route::Confirm, &TShopMenu::StockListInput, "the category's stock"}});
  DownUntil<TShopMenu>(route, screens, &TShopMenu::StockListInput,
                       [&](const TShopMenu& menu) { return IdOf(menu.selectedSerial) == itemId; },
                       "item " + std::to_string(itemId) + " at " + shop);
  PressThrough<TShopMenu>(route, screens, {{Route::Confirm, &TShopMenu::BuyYesInput, "the purchase's question"}});
  route.Press(Route::Confirm, 1);
  UntilReady(route, "the item bought", [&] { return GetItemManager()->HasItemInBag(itemId); });
  LeaveScreen<TShopMenu>(route, screens);
}

// The alchemist's counter: the bag's first stone handed over for his research
// (its row, はい); the shops' level rises, he gives his reward and every
// stock is drawn anew.
void TheAlchemist(Route& route, const ScreenWatch& screens) {
  route.Note("The alchemist's counter: the bag's first stone handed over for his research.");
  OpenAt<TBuildUpMenu>(route, screens, AlchemistCounter, CounterFront, &TBuildUpMenu::ItemListInput, "the alchemist");
  PressThrough<TBuildUpMenu>(route, screens, {{Route::Confirm, &TBuildUpMenu::ItemPickInput, "the stones' rows"}});
  const uint32_t stone = FirstUnworn(TItem::KindBuildup);
  DownUntil<TBuildUpMenu>(route, screens, &TBuildUpMenu::ItemPickInput,
                          [&](const TBuildUpMenu& menu) { return menu.selectedSerial == stone; }, "the stone");
  PressThrough<TBuildUpMenu>(route, screens,
                             {{Route::Confirm, &TBuildUpMenu::HandOverYesInput, "the hand-over's question"}});
  route.Press(Route::Confirm, 1);
  UntilReady(route, "the alchemist's reward", [&] { return GetItemManager()->HasItem(TBuildUpMenu::RewardItemId); });
  LeaveScreen<TBuildUpMenu>(route, screens);
}

// The item shop's counter: a stone of strength bought (強　化), which fills
// the bag's pocket of items.
void TheItemShop(Route& route, const ScreenWatch& screens) {
  route.Note("The item shop's counter: a stone of strength bought (買う, 強　化, its row, はい).");
  BuyAt(route, screens, ItemCounter, 1, StrengthStone, "the item shop");
}

uint32_t WeaponWear() {
  const TItemManager::ItemPtr sword = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  return sword ? sword->GetMaxDurability() - sword->GetDurability() : 0;
}

// Down the first town's well: swings chained on its first floor wear the
// sword a little; the way back up.
void SwingsDownTheWell(Route& route) {
  route.Note("The first town's well; on its first floor a few chained swings wear the sword; the way back up.");
  // West along the stalls, clear of the tree before the item shop.
  route.WalkThrough({{46, -25.4f}, {40, -31}, {32.5f, -33}}, 0.6f);
  route.TakeTheWay(TownWell, "dun01_01_00.bmap");
  for (int i = 0; WeaponWear() == 0; ++i) {
    if (i == 40) throw std::runtime_error("the swings did not wear the sword");
    route.Press(Route::Confirm, 5);
  }
  route.Wait(60);
  route.TakeTheWay(WellWayUp, "id_00.bmap");
}

// The first open lower socket of the item.
int OpenLowerSocket(const TItem& item) {
  for (int k = 0; k < TItem::SocketCount; ++k) {
    if (item.lowerSockets[k] != 0 && item.lowerSocketSerials[k] == 0) return k;
  }
  throw std::runtime_error("the sword has no open lower socket");
}

// The blacksmith: 修　理, 全修理, はい; 合　成 on the worn sword, its first
// open lower socket, the stone of strength, はい.
void RepairAndCompose(Route& route, const ScreenWatch& screens) {
  route.Note("The blacksmith: the worn sword repaired (修　理, 全修理, はい).");
  OpenAt<TBlackSmithMenu>(route, screens, Blacksmith, CounterFront, &TBlackSmithMenu::TopLoop, "the blacksmith");
  PressThrough<TBlackSmithMenu>(route, screens, {{Route::Confirm, &TBlackSmithMenu::RepairCategoryLoop, "修　理"},
                                                 {Route::Confirm, &TBlackSmithMenu::RepairAllAnswer, "全修理's price"},
                                                 {Route::Confirm, &TBlackSmithMenu::RepairCategoryLoop, "the repair"}});
  if (WeaponWear() != 0) throw std::runtime_error("the sword was not repaired");

  route.Note("The blacksmith: the stone of strength composed into the sword's open lower socket.");
  const TItemManager::ItemPtr sword = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  const uint32_t stone = SerialOf(StrengthStone);
  PressThrough<TBlackSmithMenu>(route, screens, {{Route::Cancel, &TBlackSmithMenu::TopLoop, "the top screen"},
                                                 {Route::Down, &TBlackSmithMenu::TopLoop, "合　成"},
                                                 {Route::Confirm, &TBlackSmithMenu::ChooseCategory, "the categories"},
                                                 {Route::Confirm, &TBlackSmithMenu::BrowseItemList, "the weapons"},
                                                 {Route::Confirm, &TBlackSmithMenu::BrowseSocketView, "a weapon"}});
  DownUntil<TBlackSmithMenu>(route, screens, &TBlackSmithMenu::BrowseSocketView,
                             [&](const TBlackSmithMenu& menu) { return menu.itemSerial == sword->serial; }, "the sword");
  const int lower = OpenLowerSocket(*sword);
  PressThrough<TBlackSmithMenu>(route, screens,
                                {{Route::Confirm, &TBlackSmithMenu::ChooseComposeSocket, "the sockets"},
                                 {Route::Down, &TBlackSmithMenu::ChooseComposeSocket, "the lower sockets"}});
  for (int k = 0; k < lower; ++k) {
    PressThrough<TBlackSmithMenu>(route, screens, {{Route::Right, &TBlackSmithMenu::ChooseComposeSocket, "the next socket"}});
  }
  PressThrough<TBlackSmithMenu>(route, screens,
                                {{Route::Confirm, &TBlackSmithMenu::ChooseMaterial, "the stones"},
                                 {Route::Confirm, &TBlackSmithMenu::BrowseComposePreview, "the preview"},
                                 {Route::Confirm, &TBlackSmithMenu::ChooseComposeYes, "the fee's question"},
                                 {Route::Confirm, &TBlackSmithMenu::ChooseComposeSocket, "the compose"}});
  if (sword->lowerSocketSerials[lower] != stone) throw std::runtime_error("the stone was not composed");
  LeaveScreen<TBlackSmithMenu>(route, screens);
}

uint32_t ClassNow() { return GetStatusManager()->GetHeroStatus()->GetCurrentClassBit(); }

// The storage keeper's class change waits for a pick.
bool PicksAClass(const ScreenWatch& screens) {
  const TBarnMenu* menu = screens.Open<TBarnMenu>();
  return menu != nullptr && menu->GetState() == &TBarnMenu::RunService && menu->GetService() == &SelectClass &&
         menu->IsIdleFrame();
}

// The class change picks the class of the row the cursor moves to.
void ChangeClassTo(Route& route, const ScreenWatch& screens, uint32_t button, uint32_t classBit) {
  route.Press(button, 1);
  UntilReady(route, "the class row", [&] { return PicksAClass(screens); });
  route.Press(Route::Confirm, 1);
  UntilReady(route, "the class change", [&] { return ClassNow() == classBit && PicksAClass(screens); });
}

// The storage keeper's counter: 倉　庫, 指　輪, the gold ring into storage and
// back into the bag; ｸﾗｽﾁｪﾝｼﾞ to the warrior the other chapter opened, and
// back to the first class.
void StorageAndClassChange(Route& route, const ScreenWatch& screens) {
  route.Note("The storage keeper: the gold ring into storage and back (倉　庫, 指　輪).");
  route.WalkThrough({{36, -31}}, 0.6f);
  OpenAt<TBarnMenu>(route, screens, StorageCounter, CounterFront, &TBarnMenu::SelectTopMenu, "the storage keeper");
  PressThrough<TBarnMenu>(route, screens, {{Route::Confirm, &TBarnMenu::SelectCategory, "倉　庫's categories"},
                                           {Route::Down, &TBarnMenu::SelectCategory, "指　輪"},
                                           {Route::Confirm, &TBarnMenu::SelectSide, "the bag and the storage"},
                                           {Route::Confirm, &TBarnMenu::BagList, "the bag's rings"}});
  const uint32_t ring = SerialOf(GoldRing);
  const auto ringLit = [&](const TBarnMenu& menu) { return menu.selectedSerial == ring; };
  DownUntil<TBarnMenu>(route, screens, &TBarnMenu::BagList, ringLit, "the gold ring");
  route.Press(Route::Confirm, 1);
  UntilReady(route, "the ring in storage", [&] {
    return GetItemManager()->IsInStorage(ring) && Waits<TBarnMenu>(screens, &TBarnMenu::BagList);
  });
  PressThrough<TBarnMenu>(route, screens, {{Route::Cancel, &TBarnMenu::SelectSide, "the side choice"},
                                           {Route::Right, &TBarnMenu::SelectSide, "the storage side"},
                                           {Route::Confirm, &TBarnMenu::StorageList, "the storage's rings"}});
  DownUntil<TBarnMenu>(route, screens, &TBarnMenu::StorageList, ringLit, "the stored gold ring");
  route.Press(Route::Confirm, 1);
  // The last row taken out goes back to the side choice.
  UntilReady(route, "the ring back in the bag", [&] {
    return GetItemManager()->IsInBag(ring) &&
           (Waits<TBarnMenu>(screens, &TBarnMenu::StorageList) || Waits<TBarnMenu>(screens, &TBarnMenu::SelectSide));
  });
  if (screens.Running<TBarnMenu>().GetState() == &TBarnMenu::StorageList) {
    PressThrough<TBarnMenu>(route, screens, {{Route::Cancel, &TBarnMenu::SelectSide, "the side choice"}});
  }
  PressThrough<TBarnMenu>(route, screens, {{Route::Cancel, &TBarnMenu::SelectCategory, "the categories"},
                                           {Route::Cancel, &TBarnMenu::SelectTopMenu, "the top menu"}});

  route.Note("The storage keeper: ｸﾗｽﾁｪﾝｼﾞ to the warrior and back to the first class.");
  const uint32_t first = ClassNow();
  PressThrough<TBarnMenu>(route, screens, {{Route::Down, &TBarnMenu::SelectTopMenu, "スキル"},
                                           {Route::Down, &TBarnMenu::SelectTopMenu, "ｸﾗｽﾁｪﾝｼﾞ"}});
  route.Press(Route::Confirm, 1);
  UntilReady(route, "the classes", [&] { return PicksAClass(screens); });
  ChangeClassTo(route, screens, Route::Down, Warrior);
  ChangeClassTo(route, screens, Route::Up, first);
  LeaveScreen<TBarnMenu>(route, screens);
}

// The item menu after the class change took everything off: what the hero
// wore before it worn again, the menu closed.
void WearEverythingAgain(Route& route, const std::vector<uint32_t>& worn) {
  route.Note("The item menu: what the hero wore before the class change worn again, the menu closed.");
  WearThroughTheMenu(route, worn);
}

// The blacksmith's shop's counter, once the compose has made room: a loaf of
// bread bought (道　具, below the equipment's three).
void TheBlacksmithsShop(Route& route, const ScreenWatch& screens) {
  route.Note("The blacksmith's shop's counter: a loaf of bread bought (買う, 道　具, its row, はい).");
  BuyAt(route, screens, BlacksmithsShopCounter, 3, Bread, "the blacksmith's shop");
}

// The tavern's owner at his counter: his board (依頼を見る), the bread
// request (パン集め) accepted (はい); his next talk takes the loaf and pays.
void TheRequestBoard(Route& route, const ScreenWatch& screens) {
  route.Note("The first town's west road on to the town square, its west door into the tavern.");
  route.WalkThrough({{38, -31}, {30, -30.5f}}, 0.6f);
  WestRoadIntoTheTavern(route);
  route.Note("The tavern's owner: his board, the bread request accepted.");
  route.WalkThrough({{32.5f, -36}, {32.5f, -27.5f}}, 0.5f);
  OpenAt<TQuestMenu>(route, screens, TavernOwner, {0, -1.6f}, &TQuestMenu::SelectEntry, "the owner's board");
  PressThrough<TQuestMenu>(route, screens, {{Route::Confirm, &TQuestMenu::SelectQuest, "the requests"}});
  if (GetQuestManager()->board.count(BreadRequest) == 0) throw std::runtime_error("the bread request is not on the board");
  DownUntil<TQuestMenu>(route, screens, &TQuestMenu::SelectQuest,
                        [](const TQuestMenu& menu) { return menu.shownQuest == BreadRequest; }, "the bread request");
  PressThrough<TQuestMenu>(route, screens, {{Route::Confirm, &TQuestMenu::AcceptYes, "the request's question"},
                                            {Route::Confirm, &TQuestMenu::SelectEntry, "the request accepted"}});
  if (GetQuestManager()->GetAcceptedQuest() != BreadRequest) throw std::runtime_error("the bread request was not accepted");
  LeaveScreen<TQuestMenu>(route, screens);

  route.Note("The tavern's owner again: the loaf handed over, the request paid.");
  const auto [ownerX, ownerZ] = route.ObjectAt(TavernOwner);
  route.Face(ownerX, ownerZ);
  route.Check({}, 6000);
  if (GetQuestManager()->GetAcceptedQuest() != 0) throw std::runtime_error("the owner did not take the bread request");
}

// Out of the tavern onto the square: the hunter カジェロ, swaying where he
// stands north-east of the square's middle, talked to; back to the middle
// by the way north of the girl's ways east.
void AStreetTalk(Route& route) {
  route.Note("Out of the tavern onto the square; the hunter カジェロ's talk; back to the square's middle.");
  OutRoundTheWell(route, TavernWayOut, "twn00f_00_00a.bmap");
  // North of the square's two ways east, which play the girl's scenes.
  route.WalkThrough({{35, -29.5f}, {41, -28}, {46, -27}}, 0.5f);
  // Up to him from the south, beside the hunter he talks with.
  route.WalkTo(46.6f, -25.0f, 0.3f);
  route.Face(46.2f, -23.6f);
  route.Check({}, 6000);
  route.WalkThrough({{46, -27}, {41, -28}, {35, -29.5f}}, 0.5f);
}

}  // namespace

void FacilityVisits(Route& route) {
  ScreenWatch screens;
  BackToTheFirstTown(route);
  TheWeaponShop(route, screens);
  // The alchemist takes a stone of the bag: one bought first if it holds none.
  if (FirstUnworn(TItem::KindBuildup) == 0) TheItemShop(route, screens);
  TheAlchemist(route, screens);
  TheItemShop(route, screens);
  SwingsDownTheWell(route);
  route.Note("The forge's door at the first town's south-east house.");
  route.TakeTheWay(ForgeDoor, "hus00f_05_00.bmap");
  RepairAndCompose(route, screens);
  TheBlacksmithsShop(route, screens);
  route.Note("Out of the forge, round its well.");
  OutRoundTheWell(route, ForgeWayOut, "id_00.bmap");
  const std::vector<uint32_t> worn = WornItems();
  StorageAndClassChange(route, screens);
  WearEverythingAgain(route, worn);
  TheRequestBoard(route, screens);
  AStreetTalk(route);
}
