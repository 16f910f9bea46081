/*
 * Plays one given motion in a loop and never asks for another state, logging its name on entry.
 */
#include "Enemy/TPartialMonsterState.h"

#include "Global/PartialNotice.h"

TPartialMonsterState::TPartialMonsterState(TCharacter* owner, const char* name, uint32_t firstMotion)
    : TCharState(owner), name(name), firstMotion(firstMotion) {}

void TPartialMonsterState::Enter() {
  LogPartialOnce(name, "the monster only plays its first motion");
  if (firstMotion != KeepMotion) StartMotion(firstMotion);
}

bool TPartialMonsterState::UpdateMotion() {
  // KeepMotion is tested here as well as in Enter, so the pose is not advanced.
  if (firstMotion != KeepMotion) StepBodyMotion(true);
  return false;
}
