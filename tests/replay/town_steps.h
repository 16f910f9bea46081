// The steps both routes take on the sample game's title and towns: the new
// game, the weapon and ring worn through the item menu, the inn's rest and
// the save point's save with the check button, and the pause menu's way back
// to the title and the title's load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/game/headless_game.h"
#include "support/replay/route.h"

// The inn's counter and the save point of the towns, by event object.
inline constexpr uint32_t InnCounter = 105;
inline constexpr uint32_t SavePoint = 104;

// The logo, the prologue skipped, the title's new game, the opening skipped
// until the new game's town has settled.
void NewGame(vorn_test::Route& route);
// The item menu (the menu button): each item of the bag worn through its
// category, so many rows down its list as the menu lists it, and its action
// 装備; the menu closed. Raises unless every one is worn.
void WearThroughTheMenu(vorn_test::Route& route, const std::vector<uint32_t>& serials);
// The first item of the kind the menu lists that the hero's class can wear.
uint32_t FirstWearable(uint32_t kind);
// The item menu: the first weapon and the first ring the hero can wear.
void WearWeaponAndRing(vorn_test::Route& route);
// Before the inn's counter: the check button and yes, the night's rest.
void RestAtTheInn(vorn_test::Route& route);
// Before the save point: the check button and yes.
void SaveAtThePoint(vorn_test::Route& route);
// The pause menu's タイトルへ and はい, the prologue skipped and the title's
// load (its cursor stands on it once a save exists) into the saved map.
void BackToTheTitleAndLoad(vorn_test::Route& route, vorn_test::HeadlessGame& game, const std::string& map);
