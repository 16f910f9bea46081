/*
 * Plays the title, menu and town steps by pressing buttons on a Route and checks some results
 * against the game's managers. Menu presses are given a fixed number of frames, while the title, a
 * map change and a settled field are awaited by state. Items are passed by serial: FirstWearable
 * picks one, RowOf turns it into a menu row and WearThroughTheMenu walks there.
 */
#include "town_steps.h"

#include <stdexcept>

#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Menu/TMainMenu.h"
#include "Status/TStatusManager.h"
#include "Screen/TTitleLoop.h"

using vorn_test::Route;

void NewGame(Route& route) {
  route.Note("The logo; the prologue skipped (C); the title's new game (A); the opening skipped (B) until the town.");
  route.Wait(201);
  route.Press(Route::Menu, 181);
  route.Press(Route::Confirm, 181);
  route.Hold(Route::Cancel, 120);
  route.UntilMap("id_00.bmap");
  route.UntilFieldSettled();
}

namespace {

// The row of the item in its category's list, as the menu lists it.
uint32_t RowOf(const TItem& item) {
  // Asks for the same listing as FirstWearable. The match is by serial, since two items in the bag
  // may share an itemId.
  TItemManager::ItemList listed;
  GetItemManager()->ListItems(listed, item.kind, TItemManager::ListBagById, 0, TItemManager::PocketSize);
  uint32_t row = 0;
  for (const auto& [id, listedItem] : listed) {
    if (listedItem->serial == item.serial) return row;
    ++row;
  }
  throw std::runtime_error("the item menu does not list item " + std::to_string(item.itemId));
}

}  // namespace

uint32_t FirstWearable(uint32_t kind) {
  TItemManager::ItemList listed;
  GetItemManager()->ListItems(listed, kind, TItemManager::ListBagById, 0, TItemManager::PocketSize);
  const TClassRecord& hero = GetStatusManager()->GetHeroStatus()->GetCurrentClass();
  for (const auto& [id, item] : listed) {
    // Both must hold: with a classBit of 0x1, a classMask of 0x6 fails at any level.
    if ((item->classMask & hero.classBit) != 0 && item->requiredLevel <= hero.level) return item->serial;
  }
  throw std::runtime_error("no item of kind " + std::to_string(kind) + " the hero can wear");
}

void WearThroughTheMenu(Route& route, const std::vector<uint32_t>& serials) {
  TItemManager& items = *GetItemManager();
  // From the categories: down to the item's, its list, down to its row, its
  // actions, 装備, back to the categories, up to the first.
  route.Press(Route::Menu, 30);
  // Each pass expects the cursor on the first category and brings it back there. For category 2,
  // row 1 it presses Down twice, Confirm, Down once, Confirm twice, Cancel, then Up twice; without
  // the Ups the next item's count would start from the wrong category.
  for (uint32_t serial : serials) {
    const TItem& item = *items.GetItem(serial);
    const size_t category = CategoryOfKind(item.kind);
    for (size_t k = 0; k < category; ++k) route.Press(Route::Down, 30);
    route.Press(Route::Confirm, 30);
    for (uint32_t k = RowOf(item); k > 0; --k) route.Press(Route::Down, 30);
    route.Press(Route::Confirm, 30);
    route.Press(Route::Confirm, 30);
    route.Press(Route::Cancel, 30);
    for (size_t k = 0; k < category; ++k) route.Press(Route::Up, 30);
  }
  route.Press(Route::Menu, 30);
  route.UntilFieldSettled();
  // The presses report nothing themselves, so a wrong row or a refused item shows up here.
  for (uint32_t serial : serials) {
    if (!items.IsEquippedBySerial(serial)) {
      throw std::runtime_error("the item menu did not put on item " + std::to_string(items.GetItem(serial)->itemId));
    }
  }
}

void WearWeaponAndRing(Route& route) {
  route.Note("The item menu: the first weapon and the first ring the hero can wear put on, the menu closed.");
  WearThroughTheMenu(route, {FirstWearable(TItem::KindWeapon), FirstWearable(TItem::KindRing)});
}

void RestAtTheInn(Route& route) {
  route.StandBefore(InnCounter, 0, 1.1f);
  route.Check({0});
}

void SaveAtThePoint(Route& route) {
  route.StandBefore(SavePoint, 0, -1.1f);
  route.Check({0});
}

void BackToTheTitleAndLoad(Route& route, vorn_test::HeadlessGame& game, const std::string& map) {
  route.Note("The pause menu: タイトルへ, はい; the prologue skipped, the title's load.");
  route.Press(Route::Pause, 40);
  for (int i = 0; i < 3; ++i) route.Press(Route::Down, 10);
  route.Press(Route::Confirm, 100);
  route.Press(Route::Up, 20);
  route.Press(Route::Confirm, 40);
  route.Until("the title", [&] { return game.FrontLoop<TTitleLoop>() != nullptr; }, 400);
  // NewGame starts a new game with these same two buttons, so a save must exist by now for Confirm
  // to load it.
  route.Press(Route::Menu, 190);
  route.Press(Route::Confirm, 100);
  route.UntilMap(map, 1000);
  route.UntilFieldSettled();
}
