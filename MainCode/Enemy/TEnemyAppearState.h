// The state a spawned enemy starts in: it stands in its neutral motion and
// cannot be hit while it fades in (90 frames with the long fade, else 10),
// then searches for a target.
#pragma once

#include <cstdint>

#include "Char/charstate/TCharState.h"

class TEnemyAppearState : public TCharState {
 public:
  TEnemyAppearState(TCharacter* monster, bool longFade);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}
  uint8_t GetHitReaction() const override { return 15; }
  bool IsDisengaged() const override { return true; }

  uint32_t GetFadeFrames() const { return fadeFrames; }

 private:
  uint32_t fadeFrames;
  uint32_t count = 0;
};
