// A field enemy's pause between actions: it stands in motion 0, looping, and
// thinks anew once the loops it was given have played (at once for 0).
#pragma once

#include <cstdint>

#include "Char/charstate/TCharState.h"

class TEnemyStatus;

class TEnemyNeutralState : public TCharState {
 public:
  TEnemyNeutralState(TCharacter* owner, uint16_t loops);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}

  uint16_t GetLoops() const { return loops; }
  uint16_t GetLoopsDone() const { return loopsDone; }

 private:
  uint16_t loops;
  uint16_t loopsDone = 0;
  TEnemyStatus* status;
};
