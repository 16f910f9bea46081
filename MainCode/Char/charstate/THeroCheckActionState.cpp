/*
 * Plays one motion with its sound and returns the hero to neutral at its last frame.
 */
#include "Char/charstate/THeroCheckActionState.h"

#include "Char/composite/TButtonEvent.h"
#include "Sound/TSoundManager.h"

void THeroCheckActionState::Enter() {
  StartMotion(CheckMotion);
  GetSoundManager()->PlaySe(CheckSe, 0, false, true);
}

bool THeroCheckActionState::UpdateLogic() {
  // Queued before the end test, so a press in the closing frame is kept as well.
  Queue().AddAttackQueue();
  if (IsAtLastFrame()) ReturnToNeutral();
  return false;
}
