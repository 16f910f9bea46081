// The base of every state of every character on a field: the hero's states,
// the monsters' and the event figures'. A character has one current state; it
// calls the state once a frame (UpdateLogic, UpdateMovement, then, after the
// model and the motion keys, UpdateMotion) and asks it questions when it is
// hit or searched for. A state ends by building its successor and handing it
// to its own character with TCharacter::ChangeState, as the last thing the
// slot does: the character keeps the old state alive only until that slot
// returns.
//
// The five references a state keeps point into its character, which keeps
// those members in place for its whole life.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Map/TCollisionModel.h"
#include "dx/dx8_3d/vornMesh8.h"

class TCharacter;

class TCharState {
 public:
  explicit TCharState(TCharacter* owner);
  virtual ~TCharState() = default;
  TCharState(const TCharState&) = delete;
  TCharState& operator=(const TCharState&) = delete;

  // Run by ChangeState on the new state once it is current.
  virtual void Enter() = 0;
  // The per-frame steps; true asks the field to remove the character.
  virtual bool UpdateLogic() = 0;
  virtual bool UpdateMovement() = 0;
  virtual bool UpdateMotion() = 0;
  // Run by ChangeState on the old state before it is replaced.
  virtual void Leave() = 0;
  // The "AddEffect" motion key, once for each number it lists.
  virtual void OnEffectKey(uint8_t effect);
  // 15: the owner cannot be hit; 0 to 5 choose a battle method's reaction.
  virtual uint8_t GetHitReaction() const { return 0; }
  // 1, 3 or 4 while guarding.
  virtual uint8_t GetGuardKind() const { return 0; }
  // 1 attacking, 2 in a hit reaction, 3 knocked down or dying.
  virtual uint8_t GetActionKind() const { return 0; }
  // True while the character has no engaged target.
  virtual bool IsDisengaged() const { return false; }
  virtual uint32_t GetCounterCode() const { return 0; }
  // A hit of the owner's landed; the code comes from the hit's row.
  virtual void OnAttackConnected(uint32_t code) { (void)code; }
  virtual bool GetHitFlag() const { return false; }
  // The voice that TCharacter::PlayVoice plays for voice 0.
  virtual uint32_t GetVoiceId() const { return 0; }

 protected:
  // Starts motion m at frame 0; nothing when the body mesh has no motions.
  void StartMotion(uint32_t motion);
  // One frame of the body mesh's motion: false on reaching its end, and on
  // every frame for a mesh without motions.
  bool StepBodyMotion(bool loop);
  // The common movement step: the displacement is cleared; standing on the
  // map the velocity stops, in the air it gains `gravity` downward and the
  // character moves by it. Always false.
  bool Fall(float gravity);
  // The main mesh's motion and frame; 0 without a main mesh.
  uint32_t CurrentMotion() const;
  uint32_t CurrentFrame() const;
  // The main mesh stands on the last frame of its motion; also true without
  // a main mesh or motions, where nothing is left to play.
  bool IsAtLastFrame() const;
  // Starts the motion unless it is the current one.
  void KeepMotion(uint32_t motion);

  TCharacter* owner;
  vornSDK::DX8::CMesh8** bodyMesh;
  D3DXVECTOR3* displacement;
  D3DXVECTOR3* velocity;
  TCollisionQuery* body;
};
