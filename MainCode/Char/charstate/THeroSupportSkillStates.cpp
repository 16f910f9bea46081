/*
 * Both skills act between their two motions: TakeEffect ends the lasting effects of the class
 * skill before, then heals the hero or places an ally.
 */
#include "Char/charstate/THeroSupportSkillStates.h"

#include "Char/TCharacter.h"
#include "Common/GameNumerics.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Map/TMapCollision.h"
#include "Status/THeroStatus.h"

using namespace vornSDK::DX8;

namespace {

constexpr uint32_t HealEffect = 591;
constexpr float SummonReach = 0.5f;

}  // namespace

void THeroSkillStateSNT::Enter() {
  StartMotion(GetFirstMotion());
  PlayStartEffect(owner);
}

void THeroSkillStateSNT::TakeEffect() {
  ClearClassSkillEffects(owner);
  const TSkillValues v(grade);
  // Grade 2, growth 5 and rate 20 give 30, which the class level then turns into the hit points.
  const double x = v.g * v.gradeRate + v.rate;
  const int32_t amount = LevelCurveValue(heroStatus->GetCurrentClass().level, x);
  heroStatus->AddHp(static_cast<uint16_t>(amount));
  CFrame* body = owner->GetBodyNode().get();
  const D3DXVECTOR3 none(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
  PlayEventEffect(HealEffect, nullptr, body, body, body, &none, &forward, 1.0f, nullptr);
}

void THeroSkillStateSMR::TakeEffect() {
  ClearClassSkillEffects(owner);
  const TSkillValues v(grade);
  // Only the grade's part is cut to 16 bits, not the sum: grade 3, growth 12.5 and duration 100
  // give 37 + 100 = 137.
  const uint32_t lifetime = static_cast<uint32_t>(static_cast<uint16_t>(TruncateToInt32(v.g * v.gradeRate))) + v.duration;
  const float radius = owner->GetRadius();
  const D3DXVECTOR3 facing = owner->GetDirection();
  TCollisionQuery query{};
  query.Clear();
  query.position = owner->GetPosition();
  // Lifts the query sphere so that its lowest point is at the hero's position; the spot is lowered
  // again by the same radius.
  query.position.y += radius;
  query.radius = radius;
  query.move = facing * SummonReach;
  // Must run before the spot is computed from query.move. Without a map collision the full half
  // unit stands.
  if (TMapCollision* world = GetCurrentBodyCollision()) world->Collide(query);
  D3DXVECTOR3 spot = query.position + query.move;
  spot.y -= radius;
  GetFieldManager()->SummonAlly(owner->GetId(), SummonedMonster, SummonedLevel, lifetime, &spot, &facing);
}
