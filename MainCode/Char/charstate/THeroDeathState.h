// The hero's last state in a dungeon: it falls (backwards, on the spot, or
// from the air), the game is over and, after 300 counted frames at the end of
// its last motion, each new press of an attack button takes the game back to
// the title. It cannot be hit, and its own steps never leave it.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroDeathState : public THeroState {
 public:
  // Counted frames at the end of the last motion before a press counts.
  static constexpr uint32_t GameOverWait = 300;

  // The death kind picks the fall: 0 and 1 backwards, 2 on the spot, 7 from
  // where the hero stands or flies; 3 to 6 give their phase directly.
  THeroDeathState(TCharacter* owner, uint8_t deathKind);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}
  uint8_t GetHitReaction() const override { return 15; }
  uint8_t GetActionKind() const override { return 3; }

  uint8_t GetPhase() const { return phase; }
  uint32_t GetWaitCounter() const { return waitCounter; }

 private:
  void PlayCollapse(uint16_t frames, float strength);

  uint8_t phase;
  uint32_t waitCounter = 0;
};
