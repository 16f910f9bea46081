// The common stand-in of a monster state that is not built yet: it starts its
// first motion, loops it while falling and says once, by name, that it is
// partial. The monster states replace each stand-in with the whole state; its
// constructor arguments and the answers of its query slots are already the
// real ones, so the battle methods and the AI see what they will see then.
#pragma once

#include <cstdint>

#include "Char/charstate/TCharState.h"

class TPartialMonsterState : public TCharState {
 public:
  // Falling a frame in the monsters' ordinary states.
  static constexpr float MonsterGravity = 0.011f;
  // No motion is started for this first motion (the state keeps the pose).
  static constexpr uint32_t KeepMotion = 0xFFFFFFFFu;

  TPartialMonsterState(TCharacter* owner, const char* name, uint32_t firstMotion);

  void Enter() override;
  bool UpdateLogic() override { return false; }
  bool UpdateMovement() override { return Fall(MonsterGravity); }
  bool UpdateMotion() override;
  void Leave() override {}

  uint32_t GetFirstMotion() const { return firstMotion; }

 protected:
  const char* name;
  uint32_t firstMotion;
};
