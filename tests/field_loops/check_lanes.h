// The ways a player walks up to a check target of tk00's maps, for the walk
// tests: a person from before his face (or the nearest open side), a bare
// talk point from beyond it on the line from the person it speaks for, a
// thing (a counter, a stand, a chest) straight at its front; each way clear
// of the ways' triggers that would take the hero before he can press and of
// the other people. Read from the event objects of the loaded map.
#pragma once

#include <d3dx8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Field/TBodyRegistry.h"
#include "Map/TMapCollision.h"
#include "Map/TMapEventRecord.h"
#include "dx/dx8_3d/vornFrame.h"

namespace check_lanes {

// The hero's body radius.
inline constexpr float HeroRadius = 0.5f;
// Where a walk starts: this far beyond the body that stops him.
inline constexpr float RunUp = 1.6f;
// The ways a player walks in on besides straight out of the middle of the
// front: to a person, facing his middle from a little to either side
// (radians off his front); to the flat front of a thing or of the desk
// before a talk point, straight on but this far to either side.
inline constexpr float PersonAside = 0.45f;
inline constexpr float FrontAside = 0.35f;

inline D3DXVECTOR3 Flat(const D3DXVECTOR3& v) {
  const float length = std::hypot(v.x, v.z);
  return length > 0 ? D3DXVECTOR3(v.x / length, 0, v.z / length) : D3DXVECTOR3(0, 0, 0);
}

inline float FlatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

inline std::string Where(const D3DXVECTOR3& p) {
  std::ostringstream out;
  out << "(" << p.x << ", " << p.z << ")";
  return out.str();
}

inline bool IsPerson(const TEventObject& object) { return object.GetCharacter() != nullptr; }

// A talk point without a figure: it speaks for the person nearest it.
inline bool IsBare(const TMapEventRecord& record) {
  return record.characterFlag == 0 && (record.meshName.empty() || record.meshName == TMapEventRecord::NoMeshName);
}

// The nearest person to the point: the one a bare talk point speaks for.
inline const TEventObject* PersonNearest(const D3DXVECTOR3& point) {
  const TEventObject* nearest = nullptr;
  for (const auto& [number, object] : GetEventManager()->GetEventObjects()) {
    if (number == 0 || !IsPerson(*object) || !object->IsVisible()) continue;
    if (nearest == nullptr ||
        FlatDistance(object->GetFrame()->GetPosition(), point) < FlatDistance(nearest->GetFrame()->GetPosition(), point)) {
      nearest = object.get();
    }
  }
  return nearest;
}

// Whether the trigger's flag conditions hold now (a way that waits for a
// stage of the story is no way before it).
inline bool FlagsHold(const TEventTrigger& trigger) {
  const TEventManager& events = *GetEventManager();
  for (uint8_t scope = 0; scope < 3; ++scope) {
    for (const auto& [flag, condition] : trigger.GetFlagConditions(scope)) {
      const uint16_t value = scope == 0 ? events.GetLocalFlag(flag)
                             : scope == 1 ? events.GetDungeonFlag(flag)
                                          : events.GetGlobalFlag(flag);
      const bool holds = condition.op == 1   ? value == condition.value
                         : condition.op == 2 ? value != condition.value
                         : condition.op == 3 ? value < condition.value
                         : condition.op == 4 ? value <= condition.value
                         : condition.op == 5 ? value > condition.value
                         : condition.op == 6 ? value >= condition.value
                                             : true;
      if (!holds) return false;
    }
  }
  return true;
}

// Whether a body of the hero's radius at `at` is inside the sphere of a
// trigger that fires without the button (a way, a gate, a scene): a player
// who walks up there is taken away before he can press.
inline bool InAWay(const D3DXVECTOR3& at) {
  for (const auto& [number, object] : GetEventManager()->GetEventObjects()) {
    const TEventTrigger* trigger = object->GetTrigger();
    if (trigger == nullptr || !trigger->IsEnabled() || object->GetFrame() == nullptr) continue;
    if ((trigger->GetKind() != 1 && trigger->GetKind() != 3) || !FlagsHold(*trigger)) continue;
    // A body struck by attacks or a watch over pop points fires on no step.
    if (trigger->GetHitBody() != nullptr || !trigger->GetWatchedPopPoints().empty()) continue;
    if (FlatDistance(at, object->GetFrame()->GetPosition()) < object->GetScale().x * trigger->GetRadius() + HeroRadius) {
      return true;
    }
  }
  return false;
}

// Whether a body of the hero's radius walks the whole way from `from` to
// `to` over the map's ground, no wall or solid in between.
inline bool OpenWay(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  TCollisionQuery query =
      MakeCollisionQuery({from.x, HeroRadius, from.z}, {to.x - from.x, 0, to.z - from.z}, HeroRadius);
  query.flags = vornSDK::DX8::CollideFindGround;
  GetCurrentBodyCollision()->Collide(query);
  return std::hypot(query.move.x - (to.x - from.x), query.move.z - (to.z - from.z)) < 0.01f;
}

// What stands in the lane from `from` to `to` (a way's trigger, a person
// other than the one walked up to), or "" when it is clear.
inline std::string InTheLane(const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                             const TEventObject* person) {
  const D3DXVECTOR3 along = Flat(to - from);
  const float length = FlatDistance(from, to);
  for (float t = 0; t <= length; t += 0.25f) {
    if (InAWay(from + along * t)) return "a way's trigger";
  }
  for (const auto& [number, object] : GetEventManager()->GetEventObjects()) {
    if (number == 0 || object.get() == person || !IsPerson(*object) || !object->IsVisible()) continue;
    const D3DXVECTOR3 d = object->GetFrame()->GetPosition() - from;
    const float t = std::clamp(d.x * along.x + d.z * along.z, 0.0f, length);
    if (FlatDistance(from + along * t, object->GetFrame()->GetPosition()) <
        object->GetCharacter()->GetRadius() + HeroRadius) {
      return "event " + std::to_string(number);
    }
  }
  return "";
}

inline D3DXVECTOR3 Turned(const D3DXVECTOR3& v, float angle) {
  return {v.x * std::cos(angle) - v.z * std::sin(angle), 0, v.x * std::sin(angle) + v.z * std::cos(angle)};
}

// One way a player walks up to a target: from `start`, the stick held
// toward `toward`, until `body` (the middle of what stops him) does; `front`
// is the way out of the body to where he came from.
struct Lane {
  D3DXVECTOR3 start, toward, body, front;
  const TEventObject* person;  // whose body stops him; null for a thing
};

// The ways a player walks up to the target. A person (and a bare talk
// point, which speaks for the person nearest it) is walked up to facing his
// middle: from before his face, or from the open side nearest it where a
// neighbour, a way or a wall stands there, and from a little to either side
// of that where it is open too. A thing (a counter, a stand, a chest) is walked up to straight at
// its front, the side away from its frame's z axis (the sample's counters
// and stands face the player there, their keepers and sheds behind), at its
// middle and a little to either side. A way that something blocks is no
// way; `blocked` says what blocks all of them.
inline std::vector<Lane> LanesTo(const TEventObject& target, const TMapEventRecord& record,
                                 std::string* blocked) {
  std::vector<Lane> lanes;
  D3DXVECTOR3 body = target.GetFrame()->GetPosition();
  const TEventObject* person = IsPerson(target) ? &target : IsBare(record) ? PersonNearest(body) : nullptr;
  if (IsBare(record) && person == nullptr) {
    *blocked = "nobody for the talk point to speak for";
    return lanes;
  }
  if (person != nullptr) {
    const D3DXVECTOR3 at = person->GetFrame()->GetPosition();
    const D3DXVECTOR3 facing = person == &target ? Flat(person->GetCharacter()->GetDirection()) : Flat(body - at);
    const float touch = person->GetCharacter()->GetRadius() + HeroRadius;
    const float runUp = touch + RunUp + FlatDistance(body, at);
    for (const float turn : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 2.0f, -2.0f, 2.6f, -2.6f, 3.1416f}) {
      // Out from where the bodies touch: a start beyond a wall is no start.
      const auto clear = [&](const D3DXVECTOR3& from) {
        if (!OpenWay(at + from * touch, at + from * runUp)) return std::string("a wall");
        return InTheLane(at + from * runUp, at + from * touch, person);
      };
      const D3DXVECTOR3 front = Turned(facing, turn);
      *blocked = clear(front);
      if (!blocked->empty()) continue;
      for (const float aside : {0.0f, -PersonAside, PersonAside}) {
        const D3DXVECTOR3 from = Turned(front, aside);
        if (aside == 0.0f || clear(from).empty()) {
          lanes.push_back({at + from * runUp, at - from * 4.0f, at, from, person});
        }
      }
      break;
    }
    return lanes;
  }
  const D3DXMATRIX& world = *target.GetFrame()->GetWorldMatrix();
  const D3DXVECTOR3 front = Flat({-world._31, 0, -world._33});
  const D3DXVECTOR3 side(front.z, 0, -front.x);
  for (const float aside : {0.0f, -FrontAside, FrontAside}) {
    // The run-up is shortened where a way or a person stands before it.
    for (float runUp = 1.0f + HeroRadius + RunUp; runUp > 1.0f + HeroRadius; runUp -= 0.25f) {
      const D3DXVECTOR3 start = body + front * runUp + side * aside;
      const std::string what = InTheLane(start, body + front * (HeroRadius + 0.3f) + side * aside, nullptr);
      if (what.empty()) {
        lanes.push_back({start, body - front * 4.0f + side * aside, body, front, nullptr});
        break;
      }
      *blocked = what + " stands before it";
    }
  }
  return lanes;
}

// Where each person of the map stands now.
inline std::map<uint32_t, D3DXVECTOR3> PeopleNow() {
  std::map<uint32_t, D3DXVECTOR3> people;
  for (const auto& [number, object] : GetEventManager()->GetEventObjects()) {
    if (number != 0 && IsPerson(*object) && object->IsVisible()) people[number] = object->GetFrame()->GetPosition();
  }
  return people;
}

// Whether a person within a few steps of the lane walked, came or went
// since `before` (a round walked on, a walker passed by).
inline bool WalkersMoved(const Lane& lane, const std::map<uint32_t, D3DXVECTOR3>& before) {
  const std::map<uint32_t, D3DXVECTOR3> now = PeopleNow();
  const auto changed = [&lane](const std::map<uint32_t, D3DXVECTOR3>& from, const std::map<uint32_t, D3DXVECTOR3>& to) {
    for (const auto& [number, at] : from) {
      if (FlatDistance(at, lane.body) > 4.0f) continue;
      const auto there = to.find(number);
      if (there == to.end() || FlatDistance(there->second, at) > 0.3f) return true;
    }
    return false;
  };
  return changed(before, now) || changed(now, before);
}

}  // namespace check_lanes
