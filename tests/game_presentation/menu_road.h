// The road to the menus both presentation suites look at: the title's menu,
// a new game in the town, and the save point's question there.
#pragma once

#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEnemyBookLoop.h"
#include "Screen/TTitleLoop.h"
#include "support/game/headless_game.h"

namespace presentation_test {

inline constexpr uint32_t Up = 0x1, Down = 0x2, Confirm = 0x10, Cancel = 0x20, MenuButton = 0x40, Check = 0x80,
                          Pause = 0x100;

// The word pressed for one frame, then frames for the screen's slides and
// the cursor's glide to end.
inline void Press(vorn_test::HeadlessGame& game, uint32_t word, int settle = 40) {
  game.ScriptButtons({word});
  game.Step(1 + settle);
}

// The logo, the prologue skipped and the menu's fade-in.
inline bool AtTheTitleMenu(vorn_test::HeadlessGame& game) {
  game.Step(201);
  game.ScriptButtons({MenuButton});
  game.Step(181);
  return game.FrontLoop<TTitleLoop>() != nullptr;
}

// From the title's menu: the new game, its opening skipped, into the town,
// and a moment there.
inline bool IntoTheTown(vorn_test::HeadlessGame& game) {
  game.ScriptButtons({Confirm});
  game.Step(181);
  game.HoldButtons(Cancel);
  for (int i = 0; i < 400 && game.FrontLoop<TTownLoop>() == nullptr; ++i) game.Step(1);
  game.HoldButtons(0);
  game.Step(40);
  return game.FrontLoop<TTownLoop>() != nullptr;
}

// The save point's question with its cursor come to rest on the first answer.
inline bool AtTheSaveQuestion(vorn_test::HeadlessGame& game) {
  GetEventManager()->StartEvent("SavePoint", "");
  for (int frame = 0; frame < 200 && !GetMessageWindow()->cursorShown; ++frame) game.Step();
  game.Step(25);
  return GetMessageWindow()->cursorShown;
}

// In a town with the monster book's stand (event object 106): the book
// opened from beside its stand and its slides come to rest.
inline bool AtTheMonsterBook(vorn_test::HeadlessGame& game) {
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(106)->GetFrame()->GetPosition();
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x + 1.0f, at.y, at.z});
  game.Step(2);
  Press(game, Check, 2);
  for (int frame = 0; frame < 200 && game.FrontLoop<TEnemyBookLoop>() == nullptr; ++frame) game.Step();
  if (game.FrontLoop<TEnemyBookLoop>() == nullptr) return false;
  game.Step(60);
  return true;
}

}  // namespace presentation_test
