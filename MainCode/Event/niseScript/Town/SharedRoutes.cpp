/*
 * Queues the fixed routines that several people and stages share. The functions test no story
 * flag, so the caller decides who gets one and when, and the order of the calls is the order of
 * the round.
 */
#include "Event/niseScript/Town/SharedRoutes.h"

namespace niseScript::town {

void StretchAndLook(Routine& route) {
  route.Loop(10, 1, 0);
  route.Loop(0, 5, 1);
  route.Loop(14, 1, 0);
  route.Loop(0, 5, 1);
}

void SwingOnce(Routine& route) {
  route.Loop(10, 1, 0);
  route.Loop(0, 2, 1);
}

void SwayTwice(Routine& route) {
  route.Loop(5, 2, 1);
  route.Loop(0, 2, 1);
}

void ShrugOnce(Routine& route) {
  route.Loop(9, 1, 0);
  route.Loop(0, 10, 1);
}

void PatrolRound(Routine& route) {
  route.Walks({1000, 1001});
  route.Face(1001, 20);
  route.Face(1002, 20);
  route.Face(1001, 40);
  route.Face(1003, 20);
  route.Walks({1000, 1004, 1005, 1006});
  route.Face(1006, 20);
  route.Face(1007, 20);
  route.Face(1006, 40);
  route.Face(1008, 20);
  // Stops at 1004, because the repeat opens with the walk to 1000.
  route.Walks({1005, 1004});
}

void DoorwayLine(Routine& route) {
  route.WalksThrough(2100, 2110);
  route.Face(2110, 40);
  route.Warp(2111, 180);
  route.WalksThrough(2109, 2100);
  route.WalksThrough(2112, 2115);
  route.Face(2115, 40);
  route.Warp(2116, 180);
  route.WalksThrough(2114, 2112);
}

}  // namespace niseScript::town
