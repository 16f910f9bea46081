// Two status effects take the hero's control away for a while: the freeze
// holds it in its pose (at most 150 frames) and the stun in a struggling
// motion (motion 21 five times). Presses of the attack buttons and released
// directions shorten both; nothing is queued as an attack meanwhile. Both
// show an effect on the hero while they last and end in the neutral state.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"
#include "VTL/smart_ptr.h"

class THitEffect;

// What both share: the effect kept while they last and the struggle points.
class THeroAilmentState : public THeroState {
 public:
  explicit THeroAilmentState(TCharacter* owner) : THeroState(owner) {}
  ~THeroAilmentState() override;

  uint8_t GetHitReaction() const override { return 1; }

 protected:
  // This frame's points: each attack button pressed, each direction held
  // before and let go now. The shared tracker is reset after reading.
  static uint16_t TakeStrugglePoints();
  // The movement of both: no displacement, a slow fall in the air.
  bool FallSlowly();
  // An effect on the hero at half its height.
  void PlayOnHero(uint32_t effectNo, bool keep);

  vornSDK::VTL::smart_ptr<THitEffect> effect;
};

class THeroFreezeState : public THeroAilmentState {
 public:
  static constexpr uint16_t Frames = 150;

  explicit THeroFreezeState(TCharacter* owner) : THeroAilmentState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetGuardKind() const override { return 3; }

  uint16_t GetRemainingFrames() const { return remaining; }

 private:
  uint16_t remaining = Frames;
};

class THeroStunState : public THeroAilmentState {
 public:
  explicit THeroStunState(TCharacter* owner) : THeroAilmentState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetGuardKind() const override { return 1; }

  uint16_t GetLoops() const { return loops; }

 private:
  uint16_t loops = 5;
  uint16_t struggles = 0;
};
