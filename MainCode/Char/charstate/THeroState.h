// What the hero's states share: the hero status they keep from the status
// manager, the reads of the hero's current motion, the two steps most of them
// move and animate with, and the hand-back to the neutral state.
#pragma once

#include <cstdint>

#include "Char/charstate/TCharState.h"

class TButtonEvent;
class THeroStatus;

class THeroState : public TCharState {
 public:
  explicit THeroState(TCharacter* owner);

 protected:
  // The hero's attack-input queue.
  TButtonEvent& Queue() const;
  // The movement of most hero states: no displacement of its own; standing,
  // the velocity stops, in the air it falls. Always false.
  bool ApplyHeroGravity();
  // The end step of the states that let their motion run out: one frame
  // without looping, so the motion rests on its last frame. Always false.
  bool AdvanceHeroMotion();
  // A new neutral state for the owner.
  void ReturnToNeutral();
  // The same, then the attack-input queue is emptied.
  void BackToNeutral();
  // Ends the hits the battle method still owns.
  void ClearHits();

  THeroStatus* heroStatus;
};
