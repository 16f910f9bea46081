// The state a spawned enemy starts in: it fades in over 90 frames with the
// long fade, else 10, and then searches for a target. For now it stands still
// for good; the fade and the search come with the monster states.
#pragma once

#include <cstdint>

#include "Char/charstate/TCharState.h"

class TEnemyAppearState : public TCharState {
 public:
  TEnemyAppearState(TCharacter* monster, bool longFade);

  void Enter() override {}
  bool UpdateLogic() override { return false; }
  bool UpdateMovement() override { return false; }
  bool UpdateMotion() override { return false; }
  void Leave() override {}

  uint32_t GetFadeFrames() const { return fadeFrames; }

 private:
  uint32_t fadeFrames;
};
