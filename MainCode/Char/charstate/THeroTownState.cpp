#include "Char/charstate/THeroTownState.h"

#include "Char/TCharacter.h"
#include "Global/PartialNotice.h"

THeroTownState::THeroTownState(TCharacter* owner) : TCharState(owner) {}

void THeroTownState::Enter() { StartMotion(0); }

bool THeroTownState::UpdateLogic() {
  LogPartialOnce("THeroTownState", "the hero stands in motion 0 and takes no input");
  return false;
}

bool THeroTownState::UpdateMovement() { return Fall(TCharacter::Gravity); }

bool THeroTownState::UpdateMotion() {
  StepBodyMotion(true);
  return false;
}
