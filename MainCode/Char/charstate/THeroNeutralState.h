// The hub of the hero's states in a dungeon. For now the hero stands in
// motion 0 and falls while it has no floor under it.
#pragma once

#include "Char/charstate/TCharState.h"

class THeroNeutralState : public TCharState {
 public:
  explicit THeroNeutralState(TCharacter* owner);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}
};
