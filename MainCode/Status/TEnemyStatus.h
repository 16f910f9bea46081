// The status of a field enemy: its kind's figures at its level and its hit
// points; what its states know of its target from frame to frame (whether it
// has one, whether it sees it, how far and in which direction it is, the trail
// by which it follows it out of sight) and the trail back to where it stood;
// the damage of a burst of hits gathered into one figure, the defeat handed to
// the hero for experience, the drops and the steals.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Status/SightTrail.h"
#include "Status/TMonsterStatus.h"

class TCharacter;
class TPopPoint;

class TEnemyStatus : public TMonsterStatus {
 public:
  // The effect and the sound of an enemy that finds its target.
  static constexpr uint32_t FoundEffect = 679;
  static constexpr uint32_t FoundSound = 22;

  // A status without a kind (level 0, no hit points): what tests and
  // benchmarks fill by hand.
  TEnemyStatus() = default;
  // A spawned enemy of the monster kind at the level, from the pop point (may
  // be null), standing at the spawn point; its trail back starts there, raised
  // by the body radius. An unknown kind raises CNullPointerException "null".
  TEnemyStatus(uint32_t monsterId, uint32_t level, TPopPoint* popPoint, const D3DXVECTOR3& spawn);
  ~TEnemyStatus() override = default;

  // Hits of the hero's side strike x 1.8.
  int16_t ApplyHit(THit& hit, float rate) override;
  // 0 changes nothing.
  uint32_t AddHp(int32_t amount) override;

  // Every frame before the state logic: the trail back gains the last
  // recorded point whenever the enemy moves out of its sight.
  void CommitPoint(TCharacter& self);
  void ClearPoints() { Points.clear(); }

  // Brings the target up to date; true only while it is in view. With
  // retarget, an enemy that is not its target's last chaser looks for a new
  // one at the start of its motion. A target out of view is followed along
  // the trail; it is lost when it left the field or the way is blocked.
  bool UpdateTarget(TCharacter& self, uint8_t retarget);
  // A target found with the enemy's own character shows the effect and plays
  // the sound.
  void SetTargetFound(uint8_t found, TCharacter* self);
  uint8_t IsTargetFound() const { return TargetFound; }

  // One hit for the damage display; counted hits add to the figure.
  void AddDamage(const D3DXVECTOR3& position, uint32_t damage, uint8_t counted, uint32_t unused, uint16_t delay);
  // Shows the pending figure and clears the burst; defeated, the first flush
  // gives the hero its experience and shows it, a later one shows nothing.
  void FlushDamageDisplay(uint8_t defeated);
  // Kinds that do not flinch show their figure once the delay has passed.
  void UpdateDamageDisplay();
  // On defeat at most one item drops: the table drops in the order of slots
  // 3, 1, 2, else the family's special item; the normal goes to the dropped
  // item as it is.
  void DropItems(const D3DXVECTOR3& position, const D3DXVECTOR3& normal);
  // The serial of an item stolen from slot 1 or 2, or 0; once per enemy.
  uint32_t TrySteal(float factor);

  // Told when its enemy is gone; may be null.
  TPopPoint* PopPoint = nullptr;
  // Where the enemy was placed, raised by its body radius (the pop point puts
  // it back there).
  D3DXVECTOR3 StartPoint{0.0f, 0.0f, 0.0f};
  // The trail back to the start, and the last point CommitPoint recorded.
  TPointTrail Points;
  D3DXVECTOR3 PendingPoint{0.0f, 0.0f, 0.0f};
  uint8_t TargetFound = 0;
  uint32_t TargetId = 0;
  uint8_t ViewBlocked = 0;
  D3DXVECTOR3 LastSeenTarget{0.0f, 0.0f, 0.0f};
  TPointTrail TargetTrail;
  float Gap = 0.0f;
  uint16_t DistanceBand = 0;
  float TargetAngle = 0.0f;
  float AngleFromTarget = 0.0f;
  D3DXVECTOR3 TargetDirection{0.0f, 0.0f, 0.0f};
  // Set by the damage state; the AI's next choice takes it.
  uint8_t Rethink = 0;
  uint16_t DamageDelay = 0;
  uint16_t DamageFrames = 0;
  uint16_t PendingHits = 0;
  uint16_t HitChain = 0;
  uint32_t DamageSum = 0;
  uint8_t Reaction7Latch = 0;
  uint8_t FaintActive = 0;
  uint8_t FrozenActive = 0;
  uint8_t DamageAdded = 0;
  D3DXVECTOR3 LastHitPosition{0.0f, 0.0f, 0.0f};
  uint8_t Stolen = 0;
  // The battle method's ailment and control handling.
  uint8_t Drained = 0;
  uint8_t ControlRequest = 0;
  uint32_t ControlFrames = 0;
  uint8_t ExperienceGiven = 0;

 private:
  // Drops the target: no target, off its chasers, no trail, the field music
  // back.
  void LoseTarget(TCharacter& self);
  // Retarget: a new target the field's search finds replaces the current one.
  void LookForAnotherTarget(TCharacter& self);
  // Creates the item, drops it and answers its serial.
  void DropItem(uint32_t itemId, const D3DXVECTOR3& position, const D3DXVECTOR3& normal);
};
