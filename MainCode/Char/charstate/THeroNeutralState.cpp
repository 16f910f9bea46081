#include "Char/charstate/THeroNeutralState.h"

#include "Char/TCharacter.h"
#include "Global/PartialNotice.h"

THeroNeutralState::THeroNeutralState(TCharacter* owner) : TCharState(owner) {}

void THeroNeutralState::Enter() { StartMotion(0); }

bool THeroNeutralState::UpdateLogic() {
  LogPartialOnce("THeroNeutralState", "the hero stands in motion 0 and takes no input");
  return false;
}

bool THeroNeutralState::UpdateMovement() { return Fall(TCharacter::Gravity); }

bool THeroNeutralState::UpdateMotion() {
  StepBodyMotion(true);
  return false;
}
