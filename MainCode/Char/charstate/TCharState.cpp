/*
 * Gives the character states their shared steps for playing the body mesh's motion and for
 * falling. The steps work through pointers into the owning character, so a change made by one
 * state is what the next one finds. The motion helpers accept a character without a mesh.
 */
#include "Char/charstate/TCharState.h"

#include "Char/TCharacter.h"

using namespace vornSDK::DX8;

TCharState::TCharState(TCharacter* owner)
    : owner(owner),
      bodyMesh(owner->GetMainMeshLink()),
      displacement(owner->GetDisplacement()),
      velocity(owner->GetVelocity()),
      body(owner->GetCollisionQuery()) {}

void TCharState::OnEffectKey(uint8_t effect) { owner->AddEffect(effect); }

void TCharState::StartMotion(uint32_t motion) {
  // bodyMesh points to the character's mesh pointer and is read anew on each call, so the state
  // follows a mesh that is set or replaced later.
  CMesh8* mesh = *bodyMesh;
  if (mesh == nullptr) return;
  const auto& animation = mesh->GetMeshData().animation;
  if (!animation || animation->GetMotionCount() == 0) return;
  mesh->motion = motion;
  mesh->SetFrame(0);
}

bool TCharState::Fall(float gravity) {
  *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  if (body->hitFloor != 0) {
    *velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  } else {
    // Velocity is per frame and adds up: with gravity 0.011 from rest, three calls move by -0.011,
    // -0.022 and -0.033.
    velocity->y -= gravity;
    owner->Move(*velocity);
  }
  return false;
}

bool TCharState::StepBodyMotion(bool loop) {
  CMesh8* mesh = *bodyMesh;
  return mesh != nullptr && mesh->NextFrame(loop);
}

uint32_t TCharState::CurrentMotion() const {
  const CMesh8* mesh = *bodyMesh;
  return mesh != nullptr ? mesh->motion : 0;
}

uint32_t TCharState::CurrentFrame() const {
  const CMesh8* mesh = *bodyMesh;
  return mesh != nullptr ? mesh->frame : 0;
}

bool TCharState::IsAtLastFrame() const {
  CMesh8* mesh = *bodyMesh;
  // Answering true lets a state that waits for the end of its motion go on instead of waiting
  // forever.
  if (mesh == nullptr) return true;
  const auto& animation = mesh->GetMeshData().animation;
  if (!animation || animation->GetMotionCount() == 0) return true;
  return mesh->IsLastFrame();
}

void TCharState::KeepMotion(uint32_t motion) {
  if (CurrentMotion() != motion) StartMotion(motion);
}
