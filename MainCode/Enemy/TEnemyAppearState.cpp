#include "Enemy/TEnemyAppearState.h"

#include "Global/PartialNotice.h"

TEnemyAppearState::TEnemyAppearState(TCharacter* monster, bool longFade)
    : TCharState(monster), fadeFrames(longFade ? 90 : 10) {
  LogPartialOnce("TEnemyAppearState", "a spawned enemy neither fades in nor searches: it stands still");
}
