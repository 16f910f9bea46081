// The field's target searches: enemies looking for the hero's side, monsters
// on the hero's side looking for enemies, and the hero turning toward the
// enemy in front. Each walks one character map once, in ascending id, and
// makes its collision test against the body world only for the candidate it
// chose (the sight search: for each qualifying one until one is clear).
#include <cfloat>
#include <cmath>

#include "Char/TCharacter.h"
#include "Char/charstate/TCharState.h"
#include "Char/composite/TBattleMethod.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Map/TMapCollision.h"
#include "Status/TStatusManager.h"

namespace {

// A candidate ahead must lie within this flat dot of the facing: about 80
// degrees to either side for the searches, 40 for the sight search.
constexpr float FrontDot = 0.17f;
constexpr float SightDot = 0.766f;
// Enemies look only for candidates below their level plus this.
constexpr uint64_t LevelMargin = 5;
// While the hero of this class has its class skill running, enemies see it
// (and its allies) only within a share of their ranges; smaller still with
// the passive.
constexpr uint32_t HidingClassBit = 0x20000;
constexpr uint32_t HidingPassive = 30;
constexpr float HiddenRangeShare = 0.4f;
constexpr float BetterHiddenRangeShare = 0.2f;
constexpr float SightQueryRadius = 0.2f;
// Line-of-sight tests take every collision model up to this layer.
constexpr uint8_t SightLayerLimit = 0;

D3DXVECTOR3 WorldPosition(const TCharacter& character) {
  const D3DXMATRIX* world = character.GetBodyNode()->GetWorldMatrix();
  return D3DXVECTOR3(world->_41, world->_42, world->_43);
}

// The searcher's centre: its position raised by its radius.
D3DXVECTOR3 RaisedCentre(const TCharacter& character) {
  D3DXVECTOR3 centre = WorldPosition(character);
  centre.y += character.GetRadius();
  return centre;
}

// A candidate's centre: its x and z at the height of its radius; its own
// height is not added.
D3DXVECTOR3 GroundCentre(const TCharacter& character) {
  const D3DXVECTOR3 position = WorldPosition(character);
  return D3DXVECTOR3(position.x, character.GetRadius(), position.z);
}

// From the searcher's centre to a candidate's.
struct TOffset {
  D3DXVECTOR3 centre;
  D3DXVECTOR3 delta;
  float distance;

  // False for the searcher itself (a monster fighting for the hero still
  // stands in the enemy map it searches) and for a candidate at the
  // searcher's centre, which has no direction.
  bool Measure(const TCharacter& candidate, const TCharacter& searcher, const D3DXVECTOR3& from) {
    if (&candidate == &searcher) return false;
    centre = GroundCentre(candidate);
    delta = centre - from;
    distance = D3DXVec3Length(&delta);
    return distance > 0.0f;
  }
  // The unit offset's flat dot with the facing (the height is left out).
  float FacingDot(const D3DXVECTOR3& facing) const {
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, &delta);
    return unit.x * facing.x + unit.z * facing.z;
  }
};

// The best candidate so far: only a strictly greater score replaces it, so
// the lowest id wins a tie.
struct TBest {
  bool found = false;
  uint32_t id = 0;
  D3DXVECTOR3 centre{0.0f, 0.0f, 0.0f};
  float score = 0.0f;

  void Offer(uint32_t candidateId, const TOffset& offset, float candidateScore) {
    if (!(candidateScore > score)) return;
    found = true;
    id = candidateId;
    centre = offset.centre;
    score = candidateScore;
  }
  void OfferFront(uint32_t candidateId, const TOffset& offset, const D3DXVECTOR3& facing, float range) {
    if (!(offset.distance < range)) return;
    const float dot = offset.FacingDot(facing);
    if (dot > FrontDot) Offer(candidateId, offset, dot / offset.distance);
  }
  void OfferAround(uint32_t candidateId, const TOffset& offset, float range) {
    if (offset.distance < range) Offer(candidateId, offset, 1.0f / offset.distance);
  }
};

TCollisionQuery SightQuery(const D3DXVECTOR3& from, const D3DXVECTOR3& move) {
  return MakeCollisionQuery(from, move, SightQueryRadius);
}

bool RayIsClear(const D3DXVECTOR3& from, const D3DXVECTOR3& move) {
  TCollisionQuery query = SightQuery(from, move);
  return !GetCurrentBodyCollision()->CastRay(query, SightLayerLimit);
}

enum class TSightTest { Segment, Ray };

// The end of a scored search: the best candidate, when it is not straight
// above or below the searcher and can be seen, goes to the outputs.
bool TakeBest(const TBest& best, const D3DXVECTOR3& from, TSightTest test, uint32_t* outId,
              D3DXVECTOR3* outDirection) {
  if (!best.found) return false;
  const D3DXVECTOR3 flat(best.centre.x - from.x, 0.0f, best.centre.z - from.z);
  if (std::fabs(flat.x) <= FLT_EPSILON && std::fabs(flat.z) <= FLT_EPSILON) return false;
  const D3DXVECTOR3 move = best.centre - from;
  if (test == TSightTest::Segment) {
    if (GetCurrentBodyCollision()->IsBlocked(SightQuery(from, move), SightLayerLimit)) return false;
  } else if (!RayIsClear(from, move)) {
    return false;
  }
  if (outId != nullptr) *outId = best.id;
  if (outDirection != nullptr) D3DXVec3Normalize(outDirection, &flat);
  return true;
}

float HeroHidingShare() {
  THeroStatus* hero = GetStatusManager()->GetHeroStatus();
  if ((hero->GetCurrentClass().classBit & HidingClassBit) == 0 || hero->GetClassSkillCountdown() == 0) return 1.0f;
  return hero->HasPassive(HidingPassive) ? BetterHiddenRangeShare : HiddenRangeShare;
}

bool IsDisengaged(const TCharacter& character) {
  const vornSDK::VTL::smart_ptr<TCharState> state = character.GetState();
  return state && state->IsDisengaged();
}

bool HasFoundTarget(uint32_t enemyId) { return GetStatusManager()->GetEnemyStatus(enemyId)->IsTargetFound() != 0; }

bool TestsFront(uint8_t mode) { return mode == 0 || mode == 2; }
bool TestsAround(uint8_t mode) { return mode == 1 || mode == 2; }

}  // namespace

bool TFieldManager::SearchTarget(uint32_t* outId, D3DXVECTOR3* outDirection, TCharacter* searcher, uint8_t mode,
                                 uint32_t searcherLevel, const float* frontRange, const float* aroundRange) {
  const float share = HeroHidingShare();
  const float front = *frontRange * share;
  const float around = *aroundRange * share;
  // Modes 10 to 12 take every candidate; 0 to 2 only those below the level.
  const bool anyFront = mode == 10 || mode == 12;
  const bool anyAround = mode == 11 || mode == 12;
  const D3DXVECTOR3 from = RaisedCentre(*searcher);
  const D3DXVECTOR3 facing = searcher->GetDirection();
  TBest best;
  for (const auto& [id, candidate] : heroSide) {
    TOffset offset;
    if (!offset.Measure(*candidate, *searcher, from)) continue;
    bool byLevel = false;
    if (TestsFront(mode) || TestsAround(mode)) {
      byLevel = candidate->HasBattleMethod() &&
                candidate->GetBattleMethod().GetLevel() < static_cast<uint64_t>(searcherLevel) + LevelMargin;
    }
    if (anyFront || (TestsFront(mode) && byLevel)) best.OfferFront(id, offset, facing, front);
    if (anyAround || (TestsAround(mode) && byLevel)) best.OfferAround(id, offset, around);
  }
  return TakeBest(best, from, TSightTest::Segment, outId, outDirection);
}

bool TFieldManager::SearchEnemy(uint32_t* outId, D3DXVECTOR3* outDirection, TCharacter* searcher, uint8_t mode,
                                const float* frontRange, const float* aroundRange) {
  if (enemies == nullptr) return false;
  const D3DXVECTOR3 from = RaisedCentre(*searcher);
  const D3DXVECTOR3 facing = searcher->GetDirection();
  TBest best;
  for (const auto& [id, enemy] : *enemies) {
    if (IsDisengaged(*enemy)) continue;
    TOffset offset;
    if (!offset.Measure(*enemy, *searcher, from)) continue;
    if (TestsFront(mode)) best.OfferFront(id, offset, facing, *frontRange);
    if (TestsAround(mode)) best.OfferAround(id, offset, *aroundRange);
  }
  return TakeBest(best, from, TSightTest::Segment, outId, outDirection);
}

bool TFieldManager::FindEnemyInSight(uint32_t* outId, TCharacter* searcher, uint8_t mode, const float* frontRange,
                                     const float* aroundRange) {
  if (enemies == nullptr) return false;
  const D3DXVECTOR3 from = RaisedCentre(*searcher);
  const D3DXVECTOR3 facing = searcher->GetDirection();
  for (const auto& [id, enemy] : *enemies) {
    TOffset offset;
    if (!offset.Measure(*enemy, *searcher, from)) continue;
    const bool inFront = TestsFront(mode) && offset.distance < *frontRange && offset.FacingDot(facing) > SightDot;
    const bool around = TestsAround(mode) && offset.distance < *aroundRange;
    // The ray runs from the searcher's centre to the enemy's; both tests share it.
    if ((inFront || around) && HasFoundTarget(id) && RayIsClear(from, offset.delta)) {
      *outId = id;
      return true;
    }
  }
  return false;
}

bool TFieldManager::FindFrontTarget(uint32_t* outId, D3DXVECTOR3* outDirection, TCharacter* searcher, float range) {
  if (enemies == nullptr) return false;
  // The hero's centre here is placed the way a candidate's is.
  const D3DXVECTOR3 from = GroundCentre(*searcher);
  const D3DXVECTOR3 facing = searcher->GetDirection();
  TBest best;
  for (const auto& [id, enemy] : *enemies) {
    TOffset offset;
    if (!offset.Measure(*enemy, *searcher, from) || !(offset.distance < range)) continue;
    const float dot = offset.FacingDot(facing);
    if (dot > 0.0f) best.Offer(id, offset, dot * dot / offset.distance);
  }
  return TakeBest(best, from, TSightTest::Ray, outId, outDirection);
}
