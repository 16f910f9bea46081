// The state of an event's figure (a townsperson, a figure of a story scene):
// it loops one motion and falls until it stands on the ground; the event
// commands move and animate it otherwise, replacing the state when the figure
// must do something else.
#pragma once

#include <cstdint>

#include "Char/charstate/TCharState.h"

class TEventCharState : public TCharState {
 public:
  TEventCharState(TCharacter* owner, uint32_t motion);

  // Starts the motion unless it already runs.
  void Enter() override;
  bool UpdateLogic() override { return false; }
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}

  uint32_t GetMotion() const { return motion; }

 private:
  uint32_t motion;
};
