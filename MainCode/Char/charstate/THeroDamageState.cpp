/*
 * Collects attack input during the guard motion and either starts a class counter from it or
 * returns to neutral when the motion ends.
 */
#include "Char/charstate/THeroDamageState.h"

#include "Char/TCharacter.h"
#include "Char/charstate/THeroWeaponSkillStates.h"
#include "Char/composite/TButtonEvent.h"
#include "Status/THeroStatus.h"

bool THeroDamageState::UpdateLogic() {
  TButtonEvent& queue = Queue();
  queue.AddAttackQueue();
  // The cost call stands last, so it runs just when the class and a queued dual attack already
  // match.
  if (heroStatus->GetCurrentClass().classBit == THeroStatus::GuardCounterClass && queue.FindDualAttack() != 0 &&
      heroStatus->PayClassSkillCost(0, true)) {
    owner->ChangeState(vornSDK::VTL::smart_ptr<TCharState>(new THeroSkillStatePDN(owner, 0)));
    queue.ClearAttackQueue();
    // Leaving here keeps ReturnToNeutral below from replacing the counter state just set.
    return false;
  }
  if (IsAtLastFrame()) ReturnToNeutral();
  return false;
}
