// The two ways a field enemy leaves the field by itself: it dies (the book
// counts the defeat at once; when the body has faded the drops fall, the pop
// point is told and the hero gains the experience), or a control hit wins it
// over and a monster on the hero's side takes its place. Both end by asking
// the field to remove the enemy.
#pragma once

#include <cstdint>

#include "Enemy/TEnemyState.h"

class TEnemyDeathState : public TEnemyState {
 public:
  // The count of final-motion plays (or frames) over which the body fades.
  static constexpr uint16_t FadeCount = 30;

  // The hit reaction of the state the enemy died in chooses how it falls.
  TEnemyDeathState(TCharacter* owner, uint8_t reaction);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}
  uint8_t GetHitReaction() const override { return 15; }
  uint8_t GetActionKind() const override { return 3; }
  bool IsDisengaged() const override { return true; }

  uint16_t GetCount() const { return count; }
  uint8_t GetReaction() const { return reaction; }

 private:
  bool Remove();

  uint16_t count = FadeCount;
  uint8_t reaction;
  uint8_t landed = 0;
  uint8_t vanished = 0;
};

class TEnemySideChangeState : public TEnemyState {
 public:
  // The control value the winning hit carried goes to the new ally.
  TEnemySideChangeState(TCharacter* owner, uint32_t control);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}
  bool IsDisengaged() const override { return true; }

  uint32_t GetControlValue() const { return control; }

 private:
  uint16_t frames = 1;
  uint32_t control;
};
