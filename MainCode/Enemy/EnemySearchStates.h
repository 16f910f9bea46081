// The states in which a field enemy has no engaged target: the search, which
// walks back along the enemy's trail or wanders and rests while the hero is
// far away; the wandering after a lost target; and the short alert toward an
// attacker it did not see. Each looks for a target (or, where the kind joins
// its comrades, for a comrade that has one) every frame and thinks as soon as
// it finds one. Hits find them disengaged.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Enemy/TEnemyState.h"

// What the search and the wandering after a lost target share: the target
// search, the wander steps and walking back along the trail.
class TEnemySearchingState : public TEnemyState {
 public:
  bool IsDisengaged() const override { return true; }

  // The enemy takes up an alerted comrade's target: its last sighting and its
  // trail, with the comrade's own place in front, so that it makes for the
  // comrade first.
  static void JoinComrade(TCharacter* enemy, TEnemyStatus* status, uint32_t comradeId);

  uint16_t GetStepTimer() const { return stepTimer; }
  const D3DXVECTOR3& GetWalkDirection() const { return walkDirection; }

 protected:
  // Kinds that join their comrades (FindKind) do so where the state allows.
  TEnemySearchingState(TCharacter* owner, bool joinsComrades);

  // Looks for a target, then (with the comrade flag) for a comrade that has
  // one; on success the enemy takes it up and thinks: true, and the state has
  // been replaced.
  static bool Search(TCharacter* enemy, TEnemyStatus* status, uint8_t comrade);
  // Brings the field music back for kinds with battle music.
  void RestoreFieldMusic();
  // The next step when the step timer has run out: a turn of 30 to 59
  // degrees, a walk ahead or a pause, or off a wall it touches.
  void Wander();
  // While walking, the enemy turns toward the walking direction; then it falls.
  bool WalkAndFall();
  // The motion loops; a step ends with each loop, and the trail's newest
  // point goes once the one before it is in clear line.
  bool StepAndShortenTrail();

  uint8_t detection;
  uint8_t comrade;
  uint16_t stepTimer = 0;
  D3DXVECTOR3 walkDirection{0.0f, 0.0f, 1.0f};
};

class TEnemyFindState : public TEnemySearchingState {
 public:
  // Beyond this flat distance from the hero the enemy rests.
  static constexpr float RestDistance = 20.0f;

  explicit TEnemyFindState(TCharacter* owner);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}

  bool IsResting() const { return resting != 0; }

 private:
  uint8_t resting = 0;
};

class TEnemyTargetLostState : public TEnemySearchingState {
 public:
  // After this many wander steps the enemy searches as usual.
  static constexpr uint16_t StepLimit = 10;

  explicit TEnemyTargetLostState(TCharacter* owner);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}

  uint16_t GetStepsTaken() const { return stepsTaken; }

 private:
  uint16_t stepsTaken = 0;
};

class TEnemyAlertState : public TEnemySearchingState {
 public:
  explicit TEnemyAlertState(TCharacter* owner);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override {}

  uint16_t GetLoopsLeft() const { return loopsLeft; }

 private:
  uint16_t loopsLeft;
};
