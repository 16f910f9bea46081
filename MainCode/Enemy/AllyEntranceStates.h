// The states in which a monster comes onto the field on the hero's side:
// summoned (invisible while the summoning effect plays, then shown at once)
// or won over from the enemies (a short spell with the no-hit mark). Both
// keep it untouchable for their frames, then it idles or follows.
#pragma once

#include <cstdint>

#include "Enemy/TAllyState.h"

class TAllySummonState : public TAllyState {
 public:
  static constexpr uint16_t Frames = 90;
  // The countdown at which the monster shows.
  static constexpr uint16_t ShowAt = 40;

  explicit TAllySummonState(TCharacter* owner) : TAllyState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;

  uint16_t GetFrames() const { return frames; }

 private:
  uint16_t frames = Frames;
};

class TAllyAppearState : public TAllyState {
 public:
  static constexpr uint16_t Frames = 10;

  explicit TAllyAppearState(TCharacter* owner) : TAllyState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return Fall(MonsterGravity); }
  bool UpdateMotion() override;
  void Leave() override {}

  uint16_t GetFrames() const { return frames; }

 private:
  uint16_t frames = Frames;
};
