#include "chapter_facilities.h"

#include <stdexcept>
#include <string>

#include "ClassChange/ClassChangeScreen.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Quest/TQuestManager.h"
#include "Shop/TBuildUpMenu.h"
#include "Shop/TShopMenu.h"
#include "Status/TStatusManager.h"
#include "chapter_screens.h"
#include "chapter_ways.h"

namespace {

using namespace chapter_screens;

constexpr uint32_t Bread = 1, Dagger = 3000, GoldRing = 4105, Cloth = 15050, StrengthStone = 5001,
                   PolishingStone = 5003, Warrior = 0x2, BreadRequest = 1;

uint32_t SerialOf(uint32_t itemId, bool worn = false) {
  TItemManager& items = *GetItemManager();
  for (const auto& [serial, item] : items.GetBag()) {
    if (item->itemId == itemId && items.IsEquipped(*item) == worn) return serial;
  }
  throw std::runtime_error("no item " + std::to_string(itemId) + " in the bag");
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
  route.Note("The weapon shop's counter: the dagger sold.");
  route.WalkThrough({{24, -30.5f}, {38, -31}}, 0.6f);
  route.WalkTo(43, -25.4f, 0.3f);
  OpenAt<TShopMenu>(route, screens, 43, -24, &TShopMenu::TopMenuInput, "the weapon shop");
  PressThrough<TShopMenu>(route, screens, {{Route::Down, &TShopMenu::TopMenuInput, "売る"},
                                           {Route::Confirm, &TShopMenu::SellMenuInput, "the sale's categories"},
                                           {Route::Confirm, &TShopMenu::SellListInput, "the bag's weapons"},
                                           {Route::Confirm, &TShopMenu::SellItemInput, "a weapon's row"}});
  const uint32_t dagger = SerialOf(Dagger);
  DownUntil<TShopMenu>(route, screens, &TShopMenu::SellItemInput,
                       [&](const TShopMenu& shop) { return shop.selectedSerial == dagger; }, "the dagger");
  PressThrough<TShopMenu>(route, screens, {{Route::Confirm, &TShopMenu::SellYesInput, "the sale's question"}});
  route.Press(Route::Confirm, 1);
  UntilReady(route, "the dagger sold", [&] { return !GetItemManager()->IsInBag(dagger); });
  LeaveScreen<TShopMenu>(route, screens);
}

// At a shop's counter (z -24): 買う, the category so many rows down, the row
// of the item, はい; the shop left.
void BuyAt(Route& route, const ScreenWatch& screens, float x, int categoryRow, uint32_t itemId, const std::string& shop) {
  route.WalkTo(x, -25.4f, 0.3f);
  OpenAt<TShopMenu>(route, screens, x, -24, &TShopMenu::TopMenuInput, shop);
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

// The alchemist's counter: the polishing stone handed over for his research
// (its row, はい); the shops' level rises, he gives his reward and every
// stock is drawn anew.
void TheAlchemist(Route& route, const ScreenWatch& screens) {
  route.Note("The alchemist's counter: the polishing stone handed over for his research.");
  route.WalkThrough({{44, -26.5f}, {51, -26.5f}}, 0.5f);
  route.WalkTo(52, -25.4f, 0.3f);
  OpenAt<TBuildUpMenu>(route, screens, 52, -24, &TBuildUpMenu::ItemListInput, "the alchemist");
  PressThrough<TBuildUpMenu>(route, screens, {{Route::Confirm, &TBuildUpMenu::ItemPickInput, "the stones' rows"}});
  const uint32_t stone = SerialOf(PolishingStone);
  DownUntil<TBuildUpMenu>(route, screens, &TBuildUpMenu::ItemPickInput,
                          [&](const TBuildUpMenu& menu) { return menu.selectedSerial == stone; }, "the polishing stone");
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
  route.WalkThrough({{51, -26.5f}, {46, -26.5f}}, 0.5f);
  BuyAt(route, screens, 46, 1, StrengthStone, "the item shop");
}

uint32_t WeaponWear() {
  const TItemManager::ItemPtr sword = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  return sword ? sword->GetMaxDurability() - sword->GetDurability() : 0;
}

// Down the first town's well: swings chained on its first floor wear the
// sword a little; the way back up.
void SwingsDownTheWell(Route& route) {
  route.Note("The first town's well; on its first floor a few chained swings wear the sword; the way back up.");
  route.WalkThrough({{40, -31}, {32.5f, -33}}, 0.6f);
  route.WalkTo(32, -36, 0.3f);
  route.UntilMap("dun01_01_00.bmap", 1000);
  route.UntilFieldSettled();
  for (int i = 0; WeaponWear() == 0; ++i) {
    if (i == 40) throw std::runtime_error("the swings did not wear the sword");
    route.Press(Route::Confirm, 5);
  }
  route.Wait(60);
  route.WalkTo(2, -6, 0.3f);
  route.UntilMap("id_00.bmap", 1000);
  route.UntilFieldSettled();
}

// The first open lower socket of the item.
int OpenLowerSocket(const TItem& item) {
  for (int k = 0; k < TItem::SocketCount; ++k) {
    if (item.lowerSockets[k] != 0 && item.lowerSocketSerials[k] == 0) return k;
  }
  throw std::runtime_error("the sword has no open lower socket");
}

// The blacksmith: 修　理, 全修理, はい; 合　成 on the short sword, its first
// open lower socket, the stone of strength, はい.
void RepairAndCompose(Route& route, const ScreenWatch& screens) {
  route.Note("The blacksmith: the worn sword repaired (修　理, 全修理, はい).");
  route.WalkTo(32, -30.2f, 0.3f);
  OpenAt<TBlackSmithMenu>(route, screens, 32, -29, &TBlackSmithMenu::TopLoop, "the blacksmith");
  PressThrough<TBlackSmithMenu>(route, screens, {{Route::Confirm, &TBlackSmithMenu::RepairCategoryLoop, "修　理"},
                                                 {Route::Confirm, &TBlackSmithMenu::RepairAllAnswer, "全修理's price"},
                                                 {Route::Confirm, &TBlackSmithMenu::RepairCategoryLoop, "the repair"}});
  if (WeaponWear() != 0) throw std::runtime_error("the sword was not repaired");

  route.Note("The blacksmith: the stone of strength composed into the short sword's open lower socket.");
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
  route.WalkTo(40, -25.4f, 0.3f);
  OpenAt<TBarnMenu>(route, screens, 40, -24, &TBarnMenu::SelectTopMenu, "the storage keeper");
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

// The item menu after the class change took everything off: the first
// weapon, the first ring and the cloth (the second armour) worn again, the
// menu closed.
void WearEverythingAgain(Route& route) {
  route.Note("The item menu: the first weapon, the first ring and the cloth worn again, the menu closed.");
  for (uint32_t button : {Route::Menu, Route::Down, Route::Confirm, Route::Confirm, Route::Confirm, Route::Cancel,
                          Route::Up, Route::Down, Route::Down, Route::Confirm, Route::Confirm, Route::Confirm,
                          Route::Cancel, Route::Up, Route::Up, Route::Down, Route::Down, Route::Down, Route::Confirm,
                          Route::Down, Route::Confirm, Route::Confirm, Route::Cancel, Route::Up, Route::Up, Route::Up,
                          Route::Menu}) {
    route.Press(button, 30);
  }
  route.UntilFieldSettled();
  TItemManager& items = *GetItemManager();
  if (!items.GetEquipped(TItem::KindWeapon, 0) || !items.GetEquipped(TItem::KindRing, 0) ||
      !items.IsEquippedBySerial(SerialOf(Cloth, true))) {
    throw std::runtime_error("the item menu did not put the weapon, the ring and the cloth on again");
  }
}

// The blacksmith's shop's counter, once the compose has made room: a loaf of
// bread bought (道　具, below the equipment's three).
void TheBlacksmithsShop(Route& route, const ScreenWatch& screens) {
  route.Note("The blacksmith's shop's counter: a loaf of bread bought (買う, 道　具, its row, はい).");
  route.WalkThrough({{44, -26.5f}, {49, -26.5f}}, 0.5f);
  BuyAt(route, screens, 49, 3, Bread, "the blacksmith's shop");
}

// The tavern's owner at his counter: his board (依頼を見る), the bread
// request (パン集め) accepted (はい); his next talk takes the loaf and pays.
void TheRequestBoard(Route& route, const ScreenWatch& screens) {
  route.Note("The first town's west road on to the town square, its west door into the tavern.");
  route.WalkThrough({{44, -26.5f}, {38, -31}, {30, -30.5f}}, 0.6f);
  WestRoadIntoTheTavern(route);
  route.Note("The tavern's owner: his board, the bread request accepted.");
  route.WalkThrough({{32.5f, -36}, {32.5f, -27.5f}}, 0.5f);
  route.WalkTo(31, -27.1f, 0.3f);
  OpenAt<TQuestMenu>(route, screens, 31, -25.9f, &TQuestMenu::SelectEntry, "the owner's board");
  PressThrough<TQuestMenu>(route, screens, {{Route::Confirm, &TQuestMenu::SelectQuest, "the requests"}});
  if (GetQuestManager()->board.count(BreadRequest) == 0) throw std::runtime_error("the bread request is not on the board");
  DownUntil<TQuestMenu>(route, screens, &TQuestMenu::SelectQuest,
                        [](const TQuestMenu& menu) { return menu.shownQuest == BreadRequest; }, "the bread request");
  PressThrough<TQuestMenu>(route, screens, {{Route::Confirm, &TQuestMenu::AcceptYes, "the request's question"},
                                            {Route::Confirm, &TQuestMenu::SelectEntry, "the request accepted"}});
  if (GetQuestManager()->GetAcceptedQuest() != BreadRequest) throw std::runtime_error("the bread request was not accepted");
  LeaveScreen<TQuestMenu>(route, screens);

  route.Note("The tavern's owner again: the loaf handed over, the request paid.");
  route.Face(31, -25.9f);
  route.Check({}, 6000);
  if (GetQuestManager()->GetAcceptedQuest() != 0) throw std::runtime_error("the owner did not take the bread request");
}

// Out of the tavern onto the square: the hunter カジェロ, swaying where he
// stands north-east of the square's middle, talked to; back to the middle
// by the way north of the girl's ways east.
void AStreetTalk(Route& route) {
  route.Note("Out of the tavern onto the square; the hunter カジェロ's talk; back to the square's middle.");
  route.WalkTo(32, -41, 0.3f);
  route.UntilMap("twn00f_00_00a.bmap", 1000);
  route.UntilFieldSettled();
  // North of the square's two ways east, which play the girl's scenes.
  route.WalkThrough({{35, -29.5f}, {41, -28}, {46, -27}}, 0.5f);
  route.WalkTo(46, -25.3f, 0.3f);
  route.Face(46, -24);
  route.Check({}, 6000);
  route.WalkThrough({{46, -27}, {41, -28}, {35, -29.5f}}, 0.5f);
}

}  // namespace

void FacilityVisits(Route& route) {
  ScreenWatch screens;
  BackToTheFirstTown(route);
  TheWeaponShop(route, screens);
  TheAlchemist(route, screens);
  TheItemShop(route, screens);
  SwingsDownTheWell(route);
  RepairAndCompose(route, screens);
  StorageAndClassChange(route, screens);
  WearEverythingAgain(route);
  TheBlacksmithsShop(route, screens);
  TheRequestBoard(route, screens);
  AStreetTalk(route);
}
