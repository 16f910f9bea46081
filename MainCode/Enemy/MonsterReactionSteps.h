// The parts of a monster's hit reactions and death that both sides play
// alike: the knock-back's slide, the fall of a launched or slammed body, the
// dying motion chosen by the reaction it died in and the chain of dying
// motions, and the idle wander's next step.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Map/TCollisionModel.h"

class TCharacter;

// No motion is to be started.
inline constexpr uint32_t NoMotion = 0xFFFFFFFFu;

// The damage state's movement: on the ground the velocity stops and a
// knock-back (reaction 3) slides back; in the air the body falls by the launch
// factor, faster with the fall counter once a launch comes down (reactions 5
// and 6 in motion 17) or all along a slam (reaction 7).
void MoveInReaction(TCharacter& owner, uint8_t reaction, uint32_t motion, uint32_t frame, uint32_t& fallCount);

// The first dying motion, by the reaction the monster died in (1 and 2 become
// 3 and 4): a fall (16) unless already falling or lying, a collapse (13)
// unless already in it, the neutral motion for a spent lifetime (15); NoMotion
// keeps the current one (a death in the air).
uint32_t FirstDeathMotion(uint8_t& reaction, uint32_t current);
// What follows a dying motion that ended; NoMotion: it stays.
uint32_t NextDeathMotion(uint8_t reaction, uint32_t ended);
// The motions whose ends (or last-frame frames) count the fade down.
bool IsFinalDeathMotion(uint32_t motion);

// The next step of an idle wander: walk (motion 3) along the direction, or
// stand (motion 0 when walking), for `steps` motion loops.
struct TWanderStep {
  bool walk = false;
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
  uint16_t steps = 0;
};
// A turn of 30 to 59 degrees either way and a walk, a walk ahead, or a pause
// of three loops, by fresh draws.
TWanderStep ChooseWanderStep(const D3DXVECTOR3& facing);
// Off the wall of the last body pass: the facing reflected at it, or its
// normal when the contact was at an edge, for two loops.
TWanderStep WallWanderStep(const D3DXVECTOR3& facing, const TCollisionQuery& body);
