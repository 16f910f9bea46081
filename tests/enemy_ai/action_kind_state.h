// A monster state that only reports an action kind and whether it is
// disengaged: the partner and target states the AI's decisions read.
#pragma once

#include <cstdint>

#include "Char/charstate/TCharState.h"

namespace enemy_ai_test {

class TKindState : public TCharState {
 public:
  TKindState(TCharacter* owner, uint8_t kind, bool disengaged = false)
      : TCharState(owner), kind(kind), disengaged(disengaged) {}
  void Enter() override {}
  bool UpdateLogic() override { return false; }
  bool UpdateMovement() override { return false; }
  bool UpdateMotion() override { return false; }
  void Leave() override {}
  uint8_t GetActionKind() const override { return kind; }
  bool IsDisengaged() const override { return disengaged; }

  uint8_t kind;
  bool disengaged;
};

}  // namespace enemy_ai_test
