// A monster on the hero's side struck by a hit: the damage state plays the
// flinch, knock-back, launch, slam or bounce its battle method chose, the
// down state lets it lie and rise while nothing can touch it, and the two
// ailment states hold it fainted or frozen. All of them end in a new decision.
#pragma once

#include <cstdint>

#include "Enemy/TAllyState.h"
#include "VTL/smart_ptr.h"

class TAllyDamageState : public TAllyState {
 public:
  // Reaction codes as the field enemies': 1 and 2 flinches (the strength
  // picks one of three motions), 3 knock-back, 4 stagger, 5 launch that
  // bounces on a hard landing, 6 launch that lies, 7 slam; 8, 9 and 10 are
  // further hits on a launched, knocked-back or staggering monster and become
  // 5, 3 and 4. The power is a launch's height.
  TAllyDamageState(TCharacter* owner, uint8_t reaction, float strength, uint16_t power);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetHitReaction() const override { return reaction; }
  uint8_t GetActionKind() const override { return 2; }

  uint8_t GetReaction() const { return reaction; }
  float GetStrength() const { return strength; }
  uint16_t GetPower() const { return power; }

 private:
  void Launch();
  void UpdateLaunch();

  uint8_t reaction;
  float strength;
  uint16_t power;
  uint32_t fallCount = 0;
  uint16_t landed = 0;
};

class TAllyDownState : public TAllyState {
 public:
  // Lies from the motion on, playing the repeatable one `count` more times.
  TAllyDownState(TCharacter* owner, uint32_t motion, uint16_t count);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return Fall(IdleGravity); }
  bool UpdateMotion() override;
  void Leave() override {}
  uint8_t GetHitReaction() const override { return 15; }
  uint8_t GetActionKind() const override { return 3; }

  uint16_t GetCount() const { return count; }

 private:
  uint32_t motion;
  uint16_t count;
};

// Ailment kind 1: a faint of motion 22, five plays of 23 and 24.
class TAllyAilment1State : public TAllyState {
 public:
  explicit TAllyAilment1State(TCharacter* owner) : TAllyState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return Fall(MonsterGravity); }
  bool UpdateMotion() override;
  void Leave() override { EndEffect(effect); }
  uint8_t GetHitReaction() const override { return 1; }
  uint8_t GetGuardKind() const override { return 1; }

 private:
  uint16_t count = 5;
  vornSDK::VTL::smart_ptr<THitEffect> effect;
};

// Ailment kind 3: frozen in its pose, motion keys off, for 120 frames.
class TAllyAilment3State : public TAllyState {
 public:
  static constexpr uint16_t Frames = 120;

  explicit TAllyAilment3State(TCharacter* owner) : TAllyState(owner) {}

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override { return Fall(MonsterGravity); }
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetHitReaction() const override { return 1; }
  uint8_t GetGuardKind() const override { return 3; }

  uint16_t GetFrames() const { return frames; }

 private:
  uint16_t frames = Frames;
  vornSDK::VTL::smart_ptr<THitEffect> effect;
};
