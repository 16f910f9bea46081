// Shared steps of the field loop tests: a game on a temporary copy of the
// sample game, started as a new game whose weapon and ring are worn, and a
// scene request taken by a fresh loading loop in front of nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "Event/TEventManager.h"
#include "GameData/NewGameReset.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Screen/LoadingLoopMaker.h"
#include "TMainClass.h"
#include "support/game/headless_game.h"

namespace field_steps {

inline constexpr const char* DungeonMap = "dun01_01_00.bmap";
inline constexpr const char* TownMap = "id_00.bmap";

// The new game's weapon and ring taken from the bag and worn.
inline void WearWeaponAndRing() {
  TItemManager* items = GetItemManager();
  bool weapon = false, ring = false;
  const auto bag = items->GetBag();
  for (const auto& [serial, item] : bag) {
    if (!weapon && item->kind == TItem::KindWeapon) weapon = items->Equip(item);
    if (!ring && item->kind == TItem::KindRing) ring = items->Equip(item);
  }
}

// The loop stack emptied and a loading loop alone on it, with the request
// queued; one frame builds the next loop, a second runs it.
inline void Request(vorn_test::HeadlessGame& game, uint32_t code, const std::string& map, uint32_t entry = 0) {
  GetEventManager()->RequestScene({code, map, entry});
  game.LoopStack().Clear();
  game.LoopStack().AddLoop(MakeLoadingLoop(&game.Game()));
}

// A new game started and worn, then the request taken and its loop's first frame run.
inline bool StartAndEnter(vorn_test::HeadlessGame& game, uint32_t code, const std::string& map, uint32_t entry = 0) {
  if (!game.Start()) return false;
  game.Step(1);
  ResetGameData();
  WearWeaponAndRing();
  Request(game, code, map, entry);
  return game.Step(2) == 2;
}

}  // namespace field_steps
