// The hero's one state in a town: it stands, walks and turns with the pad,
// its check button goes to the town's triggers, it opens the main menu and
// takes the same equipment shortcuts as in a dungeon. The attack buttons do
// nothing here. While the menu is open or an event runs it stands.
#pragma once

#include "Char/charstate/THeroFieldState.h"

class THeroTownState : public THeroFieldState {
 public:
  explicit THeroTownState(TCharacter* owner) : THeroFieldState(owner) {}

  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
};
