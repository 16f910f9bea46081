// The hero's one state in a town. For now the hero stands in motion 0 and
// falls while it has no floor under it.
#pragma once

#include "Char/charstate/TCharState.h"

class THeroTownState : public TCharState {
 public:
  explicit THeroTownState(TCharacter* owner);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}
};
