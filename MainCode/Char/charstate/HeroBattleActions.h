// What the hero's battle states share: the turn toward the monster in front,
// the element trail of ring swings and element magic, the effects that play on
// the hero, the landing reaction, and the take-over of queued charged inputs.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TCharacter;
class THeroStatus;
class THitEffect;

// Turns the character at once toward the monster in front of it within 3.0
// units that no wall hides; nothing when there is none.
void TurnToAttackTarget(TCharacter* owner);
// The trail of the element (1 to 6) on part 1, by the mesh's frame; nothing
// on frame 0 or for another element.
void PlayElementTrail(TCharacter* owner, const vornSDK::DX8::CMesh8* mesh, uint8_t element);
// An effect that hangs on the node and moves with it; callers that do not
// end it themselves drop the holder.
vornSDK::VTL::smart_ptr<THitEffect> PlayAttachedEffect(uint32_t effectNo, vornSDK::DX8::CFrame* node,
                                                       const D3DXVECTOR3& offset, float scale, TCharacter* owner);
// Effect 258 on the character, a camera shake of kind 1 and, with the sound,
// sound effect 304.
void PlayLandingReaction(TCharacter* owner, uint16_t frames, float strength, bool withSound = true);

// How the battle states take queued inputs: each graded weapon input whose
// socket skill the weapon pays becomes a combo, each graded ring input whose
// socket magic the ring pays a magic, and (where allowed) each dual input
// whose class skill is paid the class's skill state. Inputs that start
// nothing are dropped. A combo never follows the skill of the same first
// motion, a magic never the same magic.
struct TQueuedAttackRules {
  bool classSkill = true;
  uint32_t skipSkillMotion = 0;
  uint32_t skipMagicId = 0;
};
// True when the hero was handed a new state; false once the queue is empty.
bool TakeQueuedAttack(TCharacter* owner, THeroStatus* status, const TQueuedAttackRules& rules = {});
