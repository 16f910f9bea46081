/*
 * Moves monsters through numbered motions when one ends, and turns a launch's rise into its fall.
 * The chain methods choose the next motion from the current one, while the calling state owns the
 * counters passed by reference and must keep them between calls. Vertical speed is positive going
 * up and negative coming down.
 */
#include "Enemy/TMonsterState.h"

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Global/GameState.h"
#include "Sound/TSoundManager.h"

namespace {

constexpr uint32_t LandingEffect = 258;
constexpr uint32_t LandingSound = 304;

}  // namespace

void TMonsterState::FollowTargetSide(float targetAngle) {
  const uint32_t motion = CurrentMotion();
  const uint32_t wanted = targetAngle < 0.0f ? 6 : 5;
  if (motion == wanted) return;
  // The step goes on from where it was when the target crosses over.
  const uint32_t frame = motion == 5 || motion == 6 ? CurrentFrame() : 0;
  StartMotion(wanted);
  if (*bodyMesh != nullptr) (*bodyMesh)->SetFrame(frame);
}

void TMonsterState::ChainKnockBack(uint16_t& landed) {
  switch (CurrentMotion()) {
    case 16:
    case 18:
      StartMotion(17);
      break;
    case 17:
      // A launch from 16 runs 16, 17, 18, 17, 19; `landed` tells the two passes through 17 apart.
      if (landed == 0) {
        StartMotion(18);
        PlayAttachedEffect(LandingEffect, owner->GetBodyNode().get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f), 1.0f, owner);
        GetSoundManager()->PlaySe(LandingSound, 0, false, true);
        landed = 1;
      } else {
        StartMotion(19);
      }
      break;
    default:
      break;
  }
}

void TMonsterState::ChainDown(uint16_t& repeats) {
  const uint32_t motion = CurrentMotion();
  switch (motion) {
    case 19:
      StartMotion(20);
      return;
    case 18:
      StartMotion(17);
      return;
    case 17:
      StartMotion(19);
      return;
    default:
      break;
  }
  // With 2 repeats left, motion 20 plays twice more before 21 gets the monster up.
  if (repeats != 0) {
    --repeats;
    StartMotion(motion);
  } else if (motion == 14) {
    StartMotion(15);
  } else if (motion == 20) {
    StartMotion(21);
  }
}

void TMonsterState::EndRise(uint32_t& fallCount) {
  // The ceiling counts only while the body is not moving down, so a falling body gives no shake or
  // sound.
  const bool ceiling = velocity->y >= 0.0f && body->hitCeiling != 0;
  if (velocity->y >= 0.0f && !ceiling && body->hitFloor == 0) return;
  if (ceiling) {
    ShakeCurrentCamera(1, 10, 0.06f, 0);
    GetSoundManager()->PlaySe(LandingSound, 0, false, true);
  }
  StartMotion(17);
  velocity->y = 0.0f;
  fallCount = 0;
}

// The landing speed is negative, so the sign is flipped; the cast drops the fraction.
int32_t TMonsterState::BounceLift() const { return static_cast<int32_t>(-velocity->y / MoveUnit / JumpFrameDivisor); }
