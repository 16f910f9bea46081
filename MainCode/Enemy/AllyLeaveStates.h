// The two ways a monster on the hero's side leaves the field: it dies (a
// hired companion's death is announced, and a protected one's ends the game),
// fading out until the field removes it; or, won over from the enemies, its
// lifetime runs out and it turns back into a field enemy with the hit points
// it has left.
#pragma once

#include <cstdint>

#include "Enemy/TAllyState.h"

class TAllyDeathState : public TAllyState {
 public:
  // The count of final-motion plays (or frames) over which the body fades.
  static constexpr uint16_t FadeCount = 30;

  // The hit reaction of the state it died in chooses how it falls; 15 (its
  // lifetime ran out) plays the neutral motion.
  TAllyDeathState(TCharacter* owner, uint8_t reaction);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}
  uint8_t GetHitReaction() const override { return 15; }
  uint8_t GetActionKind() const override { return 3; }

  uint16_t GetCount() const { return count; }
  uint8_t GetReaction() const { return reaction; }

 private:
  void Announce();
  bool Remove();

  uint16_t count = FadeCount;
  uint8_t reaction;
  uint8_t landed = 0;
  uint8_t done = 0;
};

class TAllyRevertState : public TAllyState {
 public:
  explicit TAllyRevertState(TCharacter* owner) : TAllyState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return Fall(MonsterGravity); }
  bool UpdateMotion() override;
  void Leave() override {}

 private:
  uint16_t countdown = 1;
};
