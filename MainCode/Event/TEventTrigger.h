// The trigger of an event object: asked once a pass by the event manager
// whether its event starts now. The record's kind picks a volume (a sphere or
// a box turned with the owner's frame) and what the hero must do in it
// (nothing, the check button, a push towards the facing, a look at the
// object); flag and pop-point conditions, a cooldown and a firing limit gate
// it, or a fixed interval replaces all of it. The record settings may replace
// the test by a hit body, a damage floor or a pop-point watch, and an event
// command by a watch on a spawned enemy; the last replacement wins.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <map>
#include <set>

#include "Hit/TEventHit.h"
#include "VTL/smart_ptr.h"

class TCharacter;
class TEventObject;
class TMapEventRecord;

class TEventTrigger {
 public:
  struct FlagCondition {
    uint8_t op = 1;  // 1 == 2 != 3 < 4 <= 5 > 6 >=; others always hold
    uint16_t value = 0;
  };
  using FlagConditionMap = std::map<uint32_t, FlagCondition>;
  using PopPointSet = std::set<uint32_t>;

  // The owner is not owned: it owns the trigger. A kind above 7 raises.
  TEventTrigger(TEventObject* owner, const TMapEventRecord& record);
  // A trigger without a record: only its interval fires it.
  explicit TEventTrigger(TEventObject* owner);
  virtual ~TEventTrigger();

  // One pass; true when the event starts in it. A disabled trigger and any
  // trigger while the game is over answer false and change nothing.
  bool Update();
  void Enable();
  void Disable();
  bool IsEnabled() const { return enabled; }
  // Fires every interval + 1 passes (0: no timed firing).
  void SetInterval(uint16_t passes) { interval = passes; }
  // scope 0 local, 1 dungeon, other global; one condition per flag id.
  void AddFlagCondition(uint8_t scope, uint32_t flagId, uint8_t op, uint16_t value);
  // The pop point must be active (1) or not (0).
  void AddPopPointCondition(uint32_t popPointId, uint8_t state) { popPointConditions[popPointId] = state; }
  // Non-zero marks a damage floor (kind 4; a kind 1 trigger stops firing);
  // other kinds raise after storing the attribute.
  void SetDamageFloor(uint8_t attribute);
  uint8_t GetDamageFloor() const { return damageFloor; }
  // The sphere's radius of a sphere trigger, before its owner's scale.
  float GetRadius() const { return radius; }
  // Fires when an attack strikes the new body.
  void SetHitBody(uint32_t effectId, uint16_t hitsLeft, uint8_t filterMode, uint32_t filterValue);
  TEventHit* GetHitBody() const { return hitBody.get(); }
  const vornSDK::VTL::smart_ptr<TEventHit>& GetHitBodyHolder() const { return hitBody; }
  // Fires when the enemy's hit points fall to the share of its maximum, or a
  // countdown after its status is gone.
  void SetEnemyWatch(uint32_t enemyId, uint16_t hpPercentage, uint32_t countdown);
  // Whether the trigger's test is the watch on that enemy's character.
  bool WatchesEnemy(uint32_t enemyId) const { return check == &TEventTrigger::EnemyCheck && watchedEnemy == enemyId; }
  // Fires once every watched pop point has lost its enemy.
  void SetPopPointWatch(const PopPointSet& ids);
  void OnPopPointCleared(uint32_t popPointId);

  TEventObject* GetOwner() const { return owner; }
  uint32_t GetKind() const { return kind; }
  const FlagConditionMap& GetFlagConditions(uint8_t scope) const;
  const std::map<uint32_t, uint8_t>& GetPopPointConditions() const { return popPointConditions; }
  const PopPointSet& GetWatchedPopPoints() const { return watchedPopPoints; }
  // A character inside the volume (tests and the damage floors).
  bool IsInSphere(const TCharacter& character) const;
  bool IsInBox(const TCharacter& character) const;

  // Set by the record settings.
  uint8_t everyPass = 0;
  uint8_t cooldownFlag = 0;
  uint16_t cooldownLength = 0;
  uint8_t anyCharacter = 0;
  uint8_t countFlag = 0;
  uint16_t countLeft = 0;

 private:
  using Check = bool (TEventTrigger::*)();

  bool KindCheck();
  bool VolumeTest() const;
  bool InVolume(const TCharacter& character) const;
  bool CheckButtonTest() const;
  bool PushTest();
  bool LookTest() const;
  bool ConditionsTest() const;
  bool GatesTest() const;
  bool NeverCheck() { return false; }
  bool DamageFloorCheck();
  bool HitCheck();
  bool EnemyCheck();
  bool PopPointCheck() { return popPointsCleared != 0; }

  Check check;
  TEventObject* owner;
  uint32_t kind = 0;
  float radius = 0;
  D3DXVECTOR3 boxSize{0, 0, 0};
  D3DXVECTOR3 facing{0, 0, 0};
  uint16_t pushCounter = 0;
  uint8_t damageFloor = 0;
  uint8_t previousResult = 0;
  uint16_t cooldownCounter = 0;
  uint16_t intervalCounter = 0;
  uint16_t interval = 0;
  vornSDK::VTL::smart_ptr<TEventHit> hitBody;
  uint8_t previousHit = 0;
  uint32_t watchedEnemy = 0;
  uint32_t enemyCountdown = 0;
  uint16_t hpPercentage = 0;
  PopPointSet watchedPopPoints;
  uint8_t popPointsCleared = 0;
  bool enabled = true;
  FlagConditionMap localConditions;
  FlagConditionMap dungeonConditions;
  FlagConditionMap globalConditions;
  std::map<uint32_t, uint8_t> popPointConditions;
};
