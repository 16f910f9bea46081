/*
 * Holds the rules for moving a monster that was hit, for the order of its death motions and for
 * its wander steps. Nothing is remembered here: the caller keeps the reaction and the fall count
 * between frames and passes them in by reference. The wander functions only describe a step, which
 * the caller has to carry out.
 */
#include "Enemy/MonsterReactionSteps.h"

#include "Char/TCharacter.h"
#include "Common/vornRandom.h"
#include "Global/GameState.h"

namespace {

constexpr float DegreesToRadians = 0.017453292f;

uint32_t Draw() { return vornSDK::Common::GetRandom().Next(); }

// The slide of a knock-back on the ground, in the monster's own frame.
float KnockBackSlide(uint32_t motion, uint32_t frame) {
  if (motion == 16) {
    static constexpr float Start[] = {0.3f, 0.2f, 0.1f};
    // The frame test also keeps the index inside the table. The first five frames slide 0.3, 0.2,
    // 0.1, 0.05 and 0.05, together 0.7.
    return frame < 3 ? Start[frame] : 0.05f;
  }
  return motion == 17 || motion == 18 ? 0.05f : 0.0f;
}

}  // namespace

void MoveInReaction(TCharacter& owner, uint8_t reaction, uint32_t motion, uint32_t frame, uint32_t& fallCount) {
  *owner.GetDisplacement() = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  D3DXVECTOR3& velocity = *owner.GetVelocity();
  if (owner.GetCollisionQuery()->hitFloor != 0) {
    // Clearing the velocity on the floor keeps the speed of one fall out of the next.
    velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    if (reaction == 3) {
      const float slide = KnockBackSlide(motion, frame);
      if (slide != 0.0f) owner.Move(D3DXVECTOR3(0.0f, 0.0f, slide));
    }
    return;
  }
  float gravity = MoveUnit;
  if ((reaction == 5 || reaction == 6) && motion == 17) {
    // Counted before use here but after use for reaction 7, whose gravity starts at 0.011 and goes
    // on with 0.016 and 0.021. The caller's count must start at 0 for each new fall.
    ++fallCount;
    gravity = MoveUnit + static_cast<float>(fallCount) * FallAcceleration;
  } else if (reaction == 7) {
    gravity = static_cast<float>(fallCount) * 0.005f + 0.011f;
    ++fallCount;
  }
  velocity.y -= gravity;
  owner.Move(velocity);
}

// Rewrites the reaction so that NextDeathMotion can follow it, as that has no case for 1 or 2.
// NoMotion means that the current motion already belongs to the series or that none is chosen.
uint32_t FirstDeathMotion(uint8_t& reaction, uint32_t current) {
  switch (reaction) {
    case 1:
    case 3:
      reaction = 3;
      return current == 16 || current == 17 || current == 19 || current == 20 ? NoMotion : 16;
    case 2:
    case 4:
      reaction = 4;
      return current == 13 || current == 14 ? NoMotion : 13;
    case 15:
      return 0;
    default:
      return NoMotion;
  }
}

// A light flinch in motion 0 becomes reaction 3 and runs 16, 17, 19, 20. Motions 14 and 20 follow
// themselves, so the series has no end of its own and IsFinalDeathMotion has to tell when it is
// reached.
uint32_t NextDeathMotion(uint8_t reaction, uint32_t ended) {
  switch (reaction) {
    case 3:
      if (ended == 16) return 17;
      if (ended == 17 || ended == 18) return 19;
      if (ended == 19 || ended == 20) return 20;
      return NoMotion;
    case 4:
      return ended == 13 || ended == 14 ? 14 : NoMotion;
    case 5:
    case 6:
    case 7:
      return ended == 19 || ended == 20 ? 20 : NoMotion;
    default:
      return NoMotion;
  }
}

bool IsFinalDeathMotion(uint32_t motion) { return motion == 7 || motion == 0 || motion == 14 || motion == 20; }

TWanderStep ChooseWanderStep(const D3DXVECTOR3& facing) {
  TWanderStep step;
  switch (Draw() % 3) {
    case 0: {
      const bool left = Draw() % 2 == 0;
      const auto size = static_cast<float>(30 + Draw() % 30);
      D3DXMATRIX turn;
      // Facing (0, 0, 1) with a left turn of 30 degrees gives (0.5, 0, 0.866).
      D3DXMatrixRotationY(&turn, (left ? size : -size) * DegreesToRadians);
      D3DXVec3TransformNormal(&step.direction, &facing, &turn);
      step.walk = true;
      step.steps = 1;
      break;
    }
    case 1:
      step.walk = true;
      step.direction = facing;
      step.steps = 1;
      break;
    default:
      // A pause leaves walk and direction unset here, so direction may be used only when walk is
      // true.
      step.steps = 3;
      break;
  }
  return step;
}

TWanderStep WallWanderStep(const D3DXVECTOR3& facing, const TCollisionQuery& body) {
  TWanderStep step;
  const D3DXVECTOR3& normal = body.wallNormal;
  if (body.wallByEdge == 0) {
    // Mirrors the facing at the wall, which needs a normal of unit length: (0.6, 0, 0.8) against
    // (0, 0, -1) gives (0.6, 0, -0.8). At an edge the monster walks straight along the normal
    // instead.
    const D3DXVECTOR3 reflected = facing - 2.0f * D3DXVec3Dot(&facing, &normal) * normal;
    D3DXVec3Normalize(&step.direction, &reflected);
  } else {
    step.direction = normal;
  }
  step.walk = true;
  step.steps = 2;
  return step;
}
