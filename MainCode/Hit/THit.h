// One attack volume: the row it was made from, the side it belongs to, the
// attack figures taken from its owner when it was made, and the node it hangs
// under. For now the hit manager files hits but tests none, and a hit carries
// no target record: the receivers read what is here.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Hit/THitRecord.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCharacter;
class THitEffect;

class THit {
 public:
  // A hit without a row (for tests and stand-ins): side 0, scale 1.0.
  THit();
  // A character's hit: the row, the owner's side, the owner (its id, level
  // and position) and the volume in the space of the node chosen by the row.
  THit(const THitRecord* record, uint32_t side, TCharacter* owner, THitEffect* effect, const D3DXVECTOR3& pointA,
       const D3DXVECTOR3& pointB, float radius);
  virtual ~THit() = default;
  THit(const THit&) = delete;
  THit& operator=(const THit&) = delete;

  // Marks the hit finished (the hit manager drops it on its next update) and
  // takes its node out of the scene.
  void Finish();
  bool IsFinished() const { return finished != 0; }

  uint32_t GetSide() const { return side; }
  uint32_t GetOwnerId() const { return ownerId; }
  uint32_t GetLevel() const { return level; }
  uint8_t GetAttackKind() const { return attackKind; }
  float GetPowerRate() const { return powerRate; }
  void SetScale(const float& scale) { damageScale = scale; }
  void SetOrigin(uint8_t set, const D3DXVECTOR3& point) {
    originSet = set;
    origin = point;
  }
  // The node's world matrix, kept; after a contact the contact transform.
  const D3DXMATRIX* UpdateTransform();
  // The horizontal unit direction in which a target at the position is
  // pushed, by the row's push mode; zero when there is no horizontal offset.
  void GetPushDirection(D3DXVECTOR3* out, const D3DXVECTOR3& victim);
  // The volume's centre in world space.
  D3DXVECTOR3 GetCentre() const;
  // Turns the hit into one of both kinds with the element.
  void SetMagicAttack(TCharacter* owner, uint8_t element);
  // Full force with the current class's chance, no force otherwise.
  void RollDamageScale(TCharacter* owner);

  const THitRecord* record = nullptr;
  uint32_t side = 0;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> node;
  D3DXVECTOR3 pointA{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 pointB{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  int16_t basePower = 0;
  uint8_t attackKind = 0;
  float powerRate = 1.0f;
  float elementMultiplier = 1.0f;
  uint8_t element = 0;
  float damageScale = 1.0f;
  uint8_t finished = 0;
  uint32_t ownerId = 0;
  uint32_t level = 0;
  uint8_t originSet = 0;
  D3DXVECTOR3 origin{0.0f, 0.0f, 0.0f};
  uint8_t contactRecorded = 0;
  D3DXMATRIX transform;
  THitEffect* effect = nullptr;
};
