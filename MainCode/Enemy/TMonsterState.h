// What the states of monsters of both sides share on top of the state base:
// the motion chains of a knock-back, of lying and getting up, the end of a
// launch's rise, and the side step that follows its target across.
#pragma once

#include <cstdint>

#include "Char/charstate/TCharState.h"

class TMonsterState : public TCharState {
 public:
  // Falling a frame in most of the monsters' states, of either side.
  static constexpr float MonsterGravity = 0.011f;

 protected:
  explicit TMonsterState(TCharacter* owner) : TCharState(owner) {}

  // The side step toward the target's side: motion 5 for an angle of 0 or
  // more, else 6; a switch between the two keeps the step's frame.
  void FollowTargetSide(float targetAngle);
  // A knock-back's motion ended: 16 and 18 go on to 17; 17 goes on to 18 the
  // first time, when the body hits the ground (landing effect and sound, no
  // shake; `landed` becomes 1), and to 19 after that.
  void ChainKnockBack(uint16_t& landed);
  // A lying motion ended: 19 goes on to 20, 18 to 17, 17 to 19; any other is
  // played again while `repeats` are left, then 14 gets up with 15 and 20
  // with 21.
  void ChainDown(uint16_t& repeats);
  // A launch in its rise (motions 16 and 18): once the body comes down, meets
  // the ceiling (a shake and the landing sound) or stands on the ground, the
  // fall starts: motion 17, no vertical speed, the fall counter at 0.
  void EndRise(uint32_t& fallCount);
  // The lift of a bounce from the landing speed: trunc(-vy / launch factor /
  // bounce divisor); above 6 the body bounces.
  int32_t BounceLift() const;
};
