// A monster on the hero's side without a target: it idles where it stands
// (wandering a little) or follows its master, in sight or along the trail of
// his positions. Both look for an enemy every frame and think when they find
// one, and both end a spent lifetime at once.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Enemy/TAllyState.h"

class TAllyIdleState : public TAllyState {
 public:
  // The search ranges are the kind's times this.
  static constexpr float SearchRangeFactor = 1.3f;

  void Enter() override { StartMotion(0); }
  bool UpdateMotion() override;
  void Leave() override {}
  bool IsDisengaged() const override { return true; }
  bool GetHitFlag() const override;

  uint16_t GetCounter() const { return counter; }
  const D3DXVECTOR3& GetHeading() const { return direction; }

 protected:
  explicit TAllyIdleState(TCharacter* owner) : TAllyState(owner) {}

  // A spent lifetime hands over the revert or the death: true, and the state
  // has been replaced.
  bool EndLifetime();
  // Looks for an enemy; one found becomes the target, tracked at once.
  void Search();
  // The wander's next step, from the wall of the last body pass when asked.
  void Wander(bool offWalls);
  // While walking, a step of the turn toward the heading.
  void TurnWhileWalking();
  void TurnToHeading();

  // Motion loops the current idle action still lasts.
  uint16_t counter = 0;
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
};

class TAllyNeutralState : public TAllyIdleState {
 public:
  explicit TAllyNeutralState(TCharacter* owner) : TAllyIdleState(owner) {}

  bool UpdateLogic() override;
  bool UpdateMovement() override;
};

class TAllyFollowState : public TAllyIdleState {
 public:
  // Nearer than this the follower wanders instead of running to its master.
  static constexpr float NearMaster = 5.0f;

  explicit TAllyFollowState(TCharacter* owner) : TAllyIdleState(owner) {}

  bool UpdateLogic() override;
  bool UpdateMovement() override;

 private:
  void AlongTrail();
  void TowardMaster(const TCharacter& master);
  void NearTheMaster();
};
