#include "town_steps.h"

#include <stdexcept>

#include "Item/TItem.h"
#include "Item/TItemManager.h"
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

void WearWeaponAndRing(Route& route) {
  // Category, row, its actions, 装備, back; for the weapon, then the ring.
  route.Note("The item menu: the first weapon and the first ring worn, the menu closed.");
  for (uint32_t button : {Route::Menu, Route::Down, Route::Confirm, Route::Confirm, Route::Confirm, Route::Cancel,
                          Route::Up, Route::Down, Route::Down, Route::Confirm, Route::Confirm, Route::Confirm,
                          Route::Cancel, Route::Up, Route::Up, Route::Menu}) {
    route.Press(button, 30);
  }
  route.UntilFieldSettled();
  TItemManager& items = *GetItemManager();
  if (!items.GetEquipped(TItem::KindWeapon, 0) || !items.GetEquipped(TItem::KindRing, 0)) {
    throw std::runtime_error("the item menu did not put on the weapon and the ring");
  }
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
  route.Press(Route::Menu, 190);
  route.Press(Route::Confirm, 100);
  route.UntilMap(map, 1000);
  route.UntilFieldSettled();
}
