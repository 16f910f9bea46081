/*
 * Plays the item's motion, and on one frame of it starts an effect that carries the hero's level
 * for its hits.
 */
#include "Char/charstate/THeroItemMotionState.h"

#include "Char/BattleEffectServices.h"
#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/EventServices.h"
#include "HitEffect/THitEffect.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

bool THeroItemMotionState::UpdateLogic() {
  if (IsAtLastFrame()) ReturnToNeutral();
  return false;
}

// The frame moves by one each end step, so frame 15 is met once a use, also
// while the hero falls.
bool THeroItemMotionState::UpdateMovement() {
  // Gravity comes first and on every frame, so the position read below is the one after this
  // frame's fall.
  ApplyHeroGravity();
  if (CurrentFrame() != HitFrame) return false;
  CFrame* body = owner->GetBodyNode().get();
  const D3DXVECTOR3 offset(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 direction(0.0f, 0.0f, 1.0f);
  const VTL::smart_ptr<THitEffect> effect =
      PlayEventEffect(HitEffect, nullptr, body, body, nullptr, &offset, &direction, 1.0f, nullptr);
  D3DXVECTOR3 position(0.0f, 0.0f, 0.0f);
  body->GetPositionRelativeTo(nullptr, position);
  // The hits get the level the hero has at this frame, not the one at the start of the use.
  SetHitEffectInfo(*effect, heroStatus->GetLevel(), 1, position);
  return false;
}

// Otherwise presses left in the queue could become an attack in the next state.
void THeroItemMotionState::Leave() { Queue().ClearAttackQueue(); }
