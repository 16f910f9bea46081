// The player's hand on the field camera through the two shoulder buttons
// (pad 0x200 and 0x400, bits 0 and 1 of the button tracker's shoulder word;
// bits 8-15 count the frames both have been held together). One shoulder
// turns the camera; both pressed together start a turn lock of 5 frames,
// after which the dungeon looks at the hold: let go by then re-centres the
// camera behind the hero, held longer switches free-look on until both are
// released. The town's lock runs out without either.
//
// The free-look flag is the game state's held-button latch (the hero's
// neutral state strafes while it is set); each loop kind keeps its own lock.
#pragma once

#include <d3dx8math.h>

#include <cstdint>

class TCamera;

struct TTurnLock {
  bool on = false;
  uint16_t countdown = 0;
};
extern TTurnLock DungeonTurnLock;
extern TTurnLock TownTurnLock;

inline constexpr uint16_t TurnLockFrames = 5;
inline constexpr float ShoulderTurn = 3.0f;
inline constexpr float FreeLookTurn = 1.5f;

// The dungeon's control and the camera's placement for this frame: behind
// the hero at `behindYaw` when re-centred, the free-look update in free-look,
// else the ordinary update.
void RunDungeonShoulderCamera(TCamera& camera, const D3DXMATRIX& target, float behindYaw);
// The town's lock and turns; the caller then runs the ordinary update.
void RunTownShoulderCamera(TCamera& camera);
