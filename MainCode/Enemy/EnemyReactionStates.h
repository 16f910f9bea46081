// A field enemy's reactions to hits: the damage state plays the flinch,
// knock-back, launch, slam or bounce its battle method chose, and the down
// state lets the enemy lie, rise and think, with a spell of invincibility as
// it gets up.
#pragma once

#include <cstdint>

#include "Enemy/TEnemyState.h"

class TEnemyDamageState : public TEnemyState {
 public:
  // Reaction codes: 1 light and 2 heavy flinch (the force picks one of three
  // motions), 3 knock-back, 4 stagger, 5 launch that bounces on a hard
  // landing, 6 launch that lies down, 7 slam; 8, 9 and 10 are further hits
  // on a launched, knocked-back or staggering enemy and become 5, 3 and 4.
  TEnemyDamageState(TCharacter* owner, uint8_t reaction, float force, uint16_t lift);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetHitReaction() const override { return reaction; }
  uint8_t GetActionKind() const override { return 2; }

  uint8_t GetReaction() const { return reaction; }
  float GetForce() const { return force; }
  uint16_t GetLift() const { return lift; }

 private:
  void Launch(float speed);
  bool UpdateLaunch();

  uint8_t reaction;
  float force;
  uint16_t lift;
  uint32_t fallCount = 0;
  uint16_t phase = 0;
};

class TEnemyDownState : public TEnemyState {
 public:
  // Lies from the motion on (14 after a stagger, 18 or 20 after a fall).
  TEnemyDownState(TCharacter* owner, uint32_t motion);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetHitReaction() const override { return 15; }
  uint8_t GetActionKind() const override { return 3; }

  uint16_t GetHoldLoops() const { return holdLoops; }

 private:
  uint32_t motion;
  uint16_t holdLoops;
};
