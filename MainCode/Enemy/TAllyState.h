// What the states of a monster on the hero's side share: its ally status,
// taken from the status manager when the state is built, its kind's record,
// and the effects played on its body.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Enemy/TMonsterState.h"
#include "VTL/smart_ptr.h"

class TAllyStatus;
class THitEffect;
class TMonsterData;

class TAllyState : public TMonsterState {
 public:
  static constexpr float IdleGravity = 0.02f;

  // A monster without a registered ally status raises "null".
  explicit TAllyState(TCharacter* owner);

  TAllyStatus* GetStatus() const { return status; }

 protected:
  const TMonsterData& Data() const;
  // An effect of the event set on the monster's body, moving with it.
  static vornSDK::VTL::smart_ptr<THitEffect> PlayOn(TCharacter* ally, uint32_t effectNo, const D3DXVECTOR3& offset,
                                                    float scale);
  // At the body, raised a little, sized by the body (twice its radius).
  static vornSDK::VTL::smart_ptr<THitEffect> PlaySized(TCharacter* ally, uint32_t effectNo, float raise);
  static void EndEffect(vornSDK::VTL::smart_ptr<THitEffect>& effect);

  TAllyStatus* status;
};
