// The event effect set: the effect manager through which events, gimmicks,
// items and hits place effects in the field.
#include "Char/TCharacter.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Common/vornRandom.h"
#include "Event/TEventManager.h"
#include "Global/EffectPlacement.h"
#include "HitEffect/THitEffect.h"
#include "Utility/vornFileSystemManager.h"
#include "effect/vornEffectKeyFactory.h"
#include "effect/vornEffectManager.h"

using namespace vornSDK;
using vornSDK::DX8::CFrame;

namespace {

// Scattered at random around their place.
constexpr uint32_t RainEffect = 30;
constexpr uint32_t SparkleEffect = 39;
constexpr uint32_t GroundScatterEffect = 94;
// Added after the base placement is applied, so the lift does not turn with the base frame.
constexpr float RainHeight = 5.0f;
constexpr float Epsilon = 1.1920929e-07f;

// The factor is 1/2^32, which brings a 32-bit number into the range from 0 to 1. The cast to float
// can round the highest values up to exactly 1.
float Random01() { return static_cast<float>(Common::GetRandom().Next() * (1.0 / 4294967296.0)); }

// The offset and facing in the base placement's space; effect 94 scatters.
D3DXMATRIX LocalPlacement(uint32_t effectNo, const D3DXVECTOR3& offset, const D3DXVECTOR3& direction) {
  D3DXMATRIX local = EffectLocalMatrix(offset, direction, Epsilon);
  // Shifts x and z by up to 1.5 either way before the base matrix is applied, so the scatter turns
  // with the base.
  if (effectNo == GroundScatterEffect) {
    local._41 += Random01() * 3.0f - 1.5f;
    local._43 += Random01() * 3.0f - 1.5f;
  }
  return local;
}

}  // namespace

// Takes over keyFactory: it is deleted here when the file is not found, and otherwise handed to
// the effect set.
void TEventManager::LoadEffectSet(Utility::CFileSystemManager& fileSystems, vornEffect::CEffectKeyFactory* keyFactory) {
  VTL::smart_ptr<Common::IByteStream> stream = fileSystems.OpenByName("effect.mta");
  if (!stream) {
    delete keyFactory;
    Common::RaiseNotFound("effect.mta", Common::MountedArchives, __FILE__, __LINE__);
  }
  LoadEffectSet(*stream, keyFactory);
}

void TEventManager::LoadEffectSet(Common::IByteStream& stream, vornEffect::CEffectKeyFactory* keyFactory) {
  effectSet->SetKeyFactory(keyFactory);
  effectSet->Load(stream);
  // Set last, so a Load that throws leaves the flag as it was.
  effectSetLoaded = true;
}

// Builds the placement from offset, direction and base frames, starts the effect there and answers
// it. An effect that collides and has an owner is first set back to the owner and then moved out
// to the placement. Offset and direction must not be null, as both are dereferenced on either
// path.
VTL::smart_ptr<THitEffect> TEventManager::PlayEffect(uint32_t effectNo, CFrame* parent, CFrame* positionFrame,
                                                     CFrame* baseFrame, CFrame* local, const D3DXVECTOR3* offset,
                                                     const D3DXVECTOR3* direction, float setupValue,
                                                     TCharacter* owner) {
  if (!effectSetLoaded) {
    NoteUnloadedEffectSet("TEventManager::PlayEffect: the effect set is not loaded; requests are recorded, not started");
    VTL::smart_ptr<THitEffect> effect(new THitEffect(effectNo));
    // The request is stored as it was made, before a null parent is replaced by the scene. The
    // caller still gets an effect object, but it is not added to the effect set.
    playedEffects.push_back(
        {effectNo, parent, positionFrame, baseFrame, local, *offset, *direction, setupValue, owner, effect});
    return effect;
  }
  if (parent == nullptr) parent = &*scene;

  const D3DXMATRIX base = EffectBaseMatrix(baseFrame, positionFrame, local);

  const D3DXMATRIX turned = LocalPlacement(effectNo, *offset, *direction);
  D3DXMATRIX placement;
  // Direct3D multiplies row vectors, so the local placement applies first and the base second.
  D3DXMatrixMultiply(&placement, &turned, &base);
  // Rain scatters by up to 0.5 in x and z, sparkles by up to 0.3 on all three axes.
  if (effectNo == RainEffect) {
    placement._41 += Random01() - 0.5f;
    placement._43 += Random01() - 0.5f;
    placement._42 += RainHeight;
  } else if (effectNo == SparkleEffect) {
    placement._41 += Random01() * 0.6f - 0.3f;
    placement._42 += Random01() * 0.6f - 0.3f;
    placement._43 += Random01() * 0.6f - 0.3f;
  }

  VTL::smart_ptr<THitEffect> effect =
      THitEffect::Create(effectNo, parent, local, cameraFrame.get(), nullptr, &placement, setupValue, owner);
  effectSet->AddEffect(effect);
  THitEffect& started = *effect;  // checked: an empty handle raises "null"

  if (owner != nullptr && started.GetCollisionKind() != THitEffect::NoCollision) {
    const D3DXMATRIX& body = owner->GetBodyNode()->localMatrix;
    // Starts at the owner, raised by its radius, and covers the whole way in one move, so contacts
    // between owner and placement can count. With the owner at the origin, radius 1 and placement
    // (0, 1, 4), `from` is (0, 1, 0) and `toward` is (0, 0, 4).
    const D3DXVECTOR3 from(body._41, body._42 + owner->GetRadius(), body._43);
    const D3DXVECTOR3 toward(placement._41 - from.x, placement._42 - from.y, placement._43 - from.z);
    CFrame& frame = *started.GetFrameObject();
    frame.localMatrix._41 = from.x;
    frame.localMatrix._42 = from.y;
    frame.localMatrix._43 = from.z;
    frame.SetDirty();
    started.Move(toward, effectNo != RainEffect);
    // Checked after Move, so a finish requested by then ends the effect before it is returned;
    // rain is exempt.
    if (started.GetCollisionKind() == THitEffect::StopOnContact && started.IsFinishRequested() &&
        effectNo != RainEffect) {
      started.Finish();
    }
  }
  return effect;
}

void TEventManager::CreateEffect(const VTL::smart_ptr<THitEffect>& effect) {
  if (!effectSetLoaded) {
    NoteUnloadedEffectSet("TEventManager::CreateEffect: the effect set is not loaded; effects are recorded, not started");
    // The list holds a reference to the effect until ClearEffects.
    createdEffects.push_back(effect);
    return;
  }
  effectSet->AddEffect(effect);
}

void TEventManager::NoteUnloadedEffectSet(const char* line) {
  // PlayEffect and CreateEffect share this flag, so only the first of their two messages is
  // logged.
  if (unloadedEffectSetNoted) return;
  unloadedEffectSetNoted = true;
  vornSDK::Common::WriteLogLine(line);
}

void TEventManager::UpdateEffects() { effectSet->Update(); }

// Drops running and recorded effects alike but leaves effectSetLoaded alone, so new effects can
// start without another load.
void TEventManager::ClearEffects() {
  effectSet->Clear();
  playedEffects.clear();
  createdEffects.clear();
}
