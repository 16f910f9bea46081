/*
 * Turns one stored row of each hit table into a full THitRecord. The chained reads follow the
 * order in the file, so moving one shifts the values after it. Success is tested once, after the
 * last read; on failure the reader returns false and the record may be partly overwritten. The
 * fields a file lacks are set only on success.
 */
#include "Hit/THitTables.h"

#include "Common/TScrambledRow.h"

using namespace vornSDK::Common;

namespace {

constexpr uint16_t FirstRingHit = 128;
constexpr uint8_t WeaponPartSelector = 2;
constexpr uint8_t RingPartSelector = 3;
constexpr uint8_t CarrierSelector = 10;
constexpr float WeaponRowRadius = 0.2f;
// First and last set of the range, both included.
constexpr uint8_t SphereCentreSets[2] = {35, 45};

// The reaction, ailment and heavy and down reaction fields, stored alike in
// every table.
void ReadReactions(TScrambledRow& in, THitRecord& r) {
  // Each reader calls this right after reading unlimited, where this run of fields starts in its
  // file.
  in.U16(r.rehitInterval).U8(r.reactionKind).F32(r.reactionForce).U8(r.ailmentKind).F32(r.ailmentChance);
  in.U16(r.heavyReactionCount).F32(r.heavyReactionForce).U16(r.downReactionCount).F32(r.downReactionForce);
}

}  // namespace

bool THeroWeponHitRow::ReadRow(IByteStream& stream) {
  THitRecord& r = record;
  uint8_t set = 0;
  uint8_t hit = 0;
  TScrambledRow in(stream);
  in.U8(set).U8(hit).U8(r.attackKind).F32(r.damageFactor).U8(r.element).U16(r.contacts).U8(r.unlimited);
  ReadReactions(in, r);
  in.U16(r.connectCode).U16(r.shakeFrames).F32(r.shakeStrength).U32(r.contactEffect).U32(r.swingSound);
  in.U32(r.contactSound);
  if (!in.ok) return false;
  r.effectRecord = 0;
  // Set 35, hit 130 gives 35 x 256 + 130 = 9090, selector 3 and contact mode 0; set 46, hit 5
  // gives 11781, selector 2 and contact mode 2.
  r.key = static_cast<uint32_t>(set) * 256 + hit;
  r.frameSelector = hit < FirstRingHit ? WeaponPartSelector : RingPartSelector;
  r.frameOverride = 0;
  r.pointA = r.pointB = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  r.radius = WeaponRowRadius;
  r.spareByte = 0;
  r.anySide = 0;
  r.unguardable = 0;
  r.contactPointMode = set >= SphereCentreSets[0] && set <= SphereCentreSets[1] ? 0 : 2;
  r.pushMode = 2;
  r.sparesMonsters = 0;
  return true;
}

bool TEffectHitRow::ReadRow(IByteStream& stream) {
  THitRecord& r = record;
  TScrambledRow in(stream);
  in.U32(r.key).Vector(r.pointA).Vector(r.pointB).F32(r.radius).U8(r.attackKind).F32(r.damageFactor);
  in.U8(r.element).U8(r.spareByte).U16(r.contacts).U8(r.unlimited);
  ReadReactions(in, r);
  in.U8(r.unguardable).U32(r.contactEffect).U8(r.contactPointMode).U32(r.swingSound).U32(r.contactSound);
  in.U8(r.pushMode).U8(r.sparesMonsters);
  if (!in.ok) return false;
  r.effectRecord = 1;
  r.frameSelector = CarrierSelector;
  r.frameOverride = 0;
  r.anySide = 0;
  r.connectCode = 0;
  r.shakeFrames = 0;
  r.shakeStrength = 0.0f;
  return true;
}

bool TEnemyHitRow::ReadRow(IByteStream& stream) {
  THitRecord& r = record;
  uint8_t attack = 0;
  uint8_t hit = 0;
  TScrambledRow in(stream);
  in.U16(monsterNumber).U8(attack).U8(hit).U8(r.frameSelector).U8(r.frameOverride).Vector(r.pointA);
  in.Vector(r.pointB).F32(r.radius).U8(r.attackKind).F32(r.damageFactor).U8(r.element).U16(r.contacts);
  in.U8(r.unlimited);
  ReadReactions(in, r);
  in.U8(r.unguardable).U32(r.contactEffect).U32(r.swingSound).U32(r.contactSound);
  if (!in.ok) return false;
  r.effectRecord = 0;
  // Monster 2, attack 1, hit 3 gives 131072 + 256 + 3 = 131331. The cast to unsigned comes before
  // the product, which would overflow a signed int from monster 32768 on.
  r.key = static_cast<uint32_t>(monsterNumber) * 65536 + static_cast<uint32_t>(attack) * 256 + hit;
  r.spareByte = 1;
  r.anySide = 0;
  r.connectCode = 0;
  r.shakeFrames = 0;
  r.shakeStrength = 0.0f;
  r.contactPointMode = 0;
  r.pushMode = 2;
  r.sparesMonsters = 0;
  return true;
}
