/*
 * Decides once a pass whether an event starts. Update asks the test that the member pointer check
 * selects, then turns its result into firings and keeps the cooldown and the firing limit. The
 * constructors pick the first test, and the setters for a hit body, damage floor, enemy or pop
 * points swap it. Flag conditions, pop-point conditions, cooldown and limit are consulted inside
 * KindCheck, so a test that replaces it does not look at them. Volumes and directions are taken
 * from the owner's frame at the time of the test.
 */
#include "Event/TEventTrigger.h"

#include <algorithm>
#include <cmath>

#include "Char/TCharacter.h"
#include "Char/THeroInput.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/TWalkList.h"
#include "Common/vornException.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/GameState.h"
#include "Hit/TEventHit.h"
#include "Hit/THitManager.h"
#include "Map/TMapEventRecord.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornFrame.h"

using vornSDK::Common::CException;
using vornSDK::VTL::smart_ptr;

namespace {

constexpr float PushAngle = 0.87266463f;  // 50 degrees
constexpr float LookAngle = 0.78539819f;  // 45 degrees
constexpr float NoDirection = 1.1920929e-7f;

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Both vectors must have unit length for the result to be the angle. The clamp keeps a product
// that rounding has pushed past 1 from making acos return NaN.
float AngleBetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f)); }

bool Compare(uint16_t flag, const TEventTrigger::FlagCondition& condition) {
  switch (condition.op) {
    case 1: return flag == condition.value;
    case 2: return flag != condition.value;
    case 3: return flag < condition.value;
    case 4: return flag <= condition.value;
    case 5: return flag > condition.value;
    case 6: return flag >= condition.value;
    default: return true;
  }
}

}  // namespace

TEventTrigger::TEventTrigger(TEventObject* owner, const TMapEventRecord& record)
    : check(&TEventTrigger::KindCheck),
      owner(owner),
      kind(record.triggerKind),
      radius(record.triggerRadius),
      boxSize(record.boxSize),
      facing(record.facing) {
  if (kind > 7) throw CException("TEventTrigger::TEventTrigger UnKnown Trigger", __FILE__, __LINE__);
}

TEventTrigger::TEventTrigger(TEventObject* owner) : check(&TEventTrigger::NeverCheck), owner(owner) {}

TEventTrigger::~TEventTrigger() = default;

bool TEventTrigger::Update() {
  if (!enabled || GameOverFlag != 0) return false;
  // A timed trigger skips the test, the cooldown and the limit. With interval 3, passes one to
  // three count up to 3 and the fourth fires.
  if (interval != 0) {
    if (++intervalCounter <= interval) return false;
    intervalCounter = 0;
    return true;
  }
  const bool result = (this->*check)();
  bool fire = result;
  // Without everyPass a trigger fires when its test turns from false to true: results 0,1,1,0,1
  // fire on the second and fifth pass.
  if (everyPass == 0) {
    fire = result && previousResult == 0;
    previousResult = result ? 1 : 0;
  }
  // Counting down before reloading gives a new cooldown its full length. With cooldownFlag set and
  // length 3, a firing on pass 1 closes the gate on passes 2 to 4; those false results clear
  // previousResult, so a hero who stays inside a plain volume fires it again on pass 5.
  if (cooldownCounter != 0) --cooldownCounter;
  if (fire) {
    cooldownCounter = cooldownLength;
    if (countLeft != 0) --countLeft;
  }
  return fire;
}

void TEventTrigger::Enable() {
  enabled = true;
  if (hitBody) hitBody->Rearm();
}

void TEventTrigger::Disable() {
  enabled = false;
  if (hitBody) hitBody->MarkHit();
}

void TEventTrigger::AddFlagCondition(uint8_t scope, uint32_t flagId, uint8_t op, uint16_t value) {
  FlagConditionMap& conditions = scope == 0 ? localConditions : scope == 1 ? dungeonConditions : globalConditions;
  conditions[flagId] = FlagCondition{op, value};
}

const TEventTrigger::FlagConditionMap& TEventTrigger::GetFlagConditions(uint8_t scope) const {
  return scope == 0 ? localConditions : scope == 1 ? dungeonConditions : globalConditions;
}

void TEventTrigger::SetDamageFloor(uint8_t attribute) {
  damageFloor = attribute;
  if (kind == 1) {
    check = &TEventTrigger::NeverCheck;
  } else if (kind == 4) {
    check = &TEventTrigger::DamageFloorCheck;
  } else {
    throw CException("TEventTrigger::TEventTrigger UnKnown Trigger", __FILE__, __LINE__);
  }
}

// The hit manager is handed the same body, and HitCheck polls it from here on. Kinds 1 and 4
// attach their sphere or box to the owner's frame; for other kinds no shape is set here.
void TEventTrigger::SetHitBody(uint32_t effectId, uint16_t hitsLeft, uint8_t filterMode, uint32_t filterValue) {
  check = &TEventTrigger::HitCheck;
  hitBody = smart_ptr<TEventHit>(new TEventHit(3, effectId, hitsLeft, filterMode, filterValue));
  if (kind == 1) {
    hitBody->SetSphere(owner->GetFrameHolder(), radius);
  } else if (kind == 4) {
    hitBody->SetBox(owner->GetFrameHolder(), boxSize, owner->GetScale());
  }
  GetHitManager()->AddEventHit(hitBody);
}

void TEventTrigger::SetEnemyWatch(uint32_t enemyId, uint16_t percentage, uint32_t countdown) {
  check = &TEventTrigger::EnemyCheck;
  watchedEnemy = enemyId;
  hpPercentage = percentage;
  enemyCountdown = countdown;
}

void TEventTrigger::SetPopPointWatch(const PopPointSet& ids) {
  check = &TEventTrigger::PopPointCheck;
  watchedPopPoints = ids;
  popPointsCleared = 0;
}

// With {4, 7} watched, clearing 4 removes it while 7, still active, keeps the trigger waiting;
// clearing 7 empties the set, and PopPointCheck answers true from then on. If the cleared point
// was not a watched one and the pruning alone empties the set, the trigger is switched off without
// firing.
void TEventTrigger::OnPopPointCleared(uint32_t popPointId) {
  if (!enabled || check != &TEventTrigger::PopPointCheck) return;
  TFieldManager& field = *GetFieldManager();
  TFieldObjectManager* objects = field.HasObjectManager() ? field.GetObjectManager() : nullptr;
  const bool found = watchedPopPoints.erase(popPointId) != 0;
  if (found && objects != nullptr) objects->DisablePopPoint(popPointId);
  for (auto at = watchedPopPoints.begin(); at != watchedPopPoints.end();) {
    if (objects == nullptr || !objects->IsPopPointActive(*at)) {
      at = watchedPopPoints.erase(at);
    } else {
      ++at;
    }
  }
  if (!watchedPopPoints.empty()) return;
  if (found) {
    popPointsCleared = 1;
  } else {
    enabled = false;
  }
}

// Kinds 2, 5 and 7 need the button, 3 and 6 a push, 7 also a look; 0, 1 and 4 need presence alone.
// PushTest has already reset its count when the flags are tested, so a failed condition costs the
// whole push.
bool TEventTrigger::KindCheck() {
  if (!VolumeTest()) return false;
  if ((kind == 2 || kind == 5 || kind == 7) && !CheckButtonTest()) return false;
  if ((kind == 3 || kind == 6) && !PushTest()) return false;
  if (kind == 7 && !LookTest()) return false;
  return ConditionsTest() && GatesTest();
}

bool TEventTrigger::InVolume(const TCharacter& character) const {
  return kind >= 4 && kind <= 6 ? IsInBox(character) : IsInSphere(character);
}

bool TEventTrigger::VolumeTest() const {
  TEventManager& events = *GetEventManager();
  if (anyCharacter == 0) return events.HasHero() && InVolume(*events.GetHero());
  TFieldManager& field = *GetFieldManager();
  for (const auto& [id, character] : field.GetHeroSide()) {
    if (character != nullptr && InVolume(*character)) return true;
  }
  if (field.HasObjectManager()) {
    for (const auto& [id, enemy] : field.GetObjectManager()->GetCharacters()) {
      if (enemy && InVolume(*enemy)) return true;
    }
  }
  return false;
}

bool TEventTrigger::IsInSphere(const TCharacter& character) const {
  const vornSDK::DX8::CFrame* frame = owner->GetFrame();
  if (frame == nullptr) return false;
  const D3DXVECTOR3 d = character.GetPosition() - frame->GetPosition();
  return std::sqrt(Dot(d, d)) < owner->GetScale().x * radius + character.GetRadius();
}

bool TEventTrigger::IsInBox(const TCharacter& character) const {
  const vornSDK::DX8::CFrame* frame = owner->GetFrame();
  if (frame == nullptr) return false;
  const D3DXVECTOR3 position = character.GetPosition();
  const D3DXVECTOR3 origin = frame->GetPosition();
  const D3DXVECTOR3& scale = owner->GetScale();
  const float half[3] = {boxSize.x * 0.5f * scale.x, boxSize.y * 0.5f * scale.y, boxSize.z * 0.5f * scale.z};
  // Faces 0 to 2 lie along the positive axes and 3 to 5 along the negative ones. A character more
  // than its own radius outside one face plane is out: with size 4 and scale 2 the half extent is
  // 4, so a character of radius 1 counts up to 5 from the centre along that axis.
  for (uint32_t face = 0; face < 6; ++face) {
    const uint32_t axis = face % 3;
    D3DXVECTOR3 normal = frame->GetAxis(axis);
    if (face >= 3) normal = -normal;
    const D3DXVECTOR3 centre = origin + normal * half[axis];
    if (Dot(position, normal) - Dot(centre, normal) > character.GetRadius()) return false;
  }
  return true;
}

bool TEventTrigger::CheckButtonTest() const {
  TEventManager& events = *GetEventManager();
  if (!events.HasHero()) return false;
  const TCharacter& hero = *events.GetHero();
  return hero.HasButtonEvent() && hero.GetButtonEvent().IsCheckPressed();
}

bool TEventTrigger::PushTest() {
  TEventManager& events = *GetEventManager();
  if (!events.HasHero() || !events.GetHero()->HasHeroInput()) {
    pushCounter = 0;
    return false;
  }
  const D3DXMATRIX& m = owner->GetFrame()->localMatrix;
  const D3DXVECTOR3 wanted(facing.x * m._11 + facing.y * m._21 + facing.z * m._31,
                           facing.x * m._12 + facing.y * m._22 + facing.z * m._32,
                           facing.x * m._13 + facing.y * m._23 + facing.z * m._33);
  const D3DXVECTOR3 pushed = events.GetHero()->GetHeroInput().GetMoveDirection();
  if (std::fabs(pushed.x) <= NoDirection && std::fabs(pushed.y) <= NoDirection && std::fabs(pushed.z) <= NoDirection) {
    pushCounter = 0;
    return false;
  }
  if (AngleBetween(wanted, pushed) <= PushAngle) {
    ++pushCounter;
  } else {
    pushCounter = 0;
  }
  // Eleven pushes in a row are needed, and the reset makes a held direction count another eleven.
  if (pushCounter <= 10) return false;
  pushCounter = 0;
  return true;
}

bool TEventTrigger::LookTest() const {
  TEventManager& events = *GetEventManager();
  if (!events.HasHero()) return false;
  const TCharacter& hero = *events.GetHero();
  const D3DXVECTOR3 owned = owner->GetFrame()->GetPosition();
  const D3DXVECTOR3 at = hero.GetPosition();
  // Height is ignored. A hero exactly above, below or at the object's place leaves a zero vector,
  // whose 90 degrees from acos(0) fail the test.
  D3DXVECTOR3 toward(owned.x - at.x, 0, owned.z - at.z);
  const float length = std::sqrt(Dot(toward, toward));
  if (length > 0) toward /= length;
  return AngleBetween(toward, hero.GetDirection()) <= LookAngle;
}

bool TEventTrigger::ConditionsTest() const {
  TEventManager& events = *GetEventManager();
  for (const auto& [id, condition] : localConditions) {
    if (!Compare(events.GetLocalFlag(id), condition)) return false;
  }
  for (const auto& [id, condition] : dungeonConditions) {
    if (!Compare(events.GetDungeonFlag(id), condition)) return false;
  }
  for (const auto& [id, condition] : globalConditions) {
    if (!Compare(events.GetGlobalFlag(id), condition)) return false;
  }
  TFieldManager& field = *GetFieldManager();
  // Pop-point conditions count as met on a map without an object manager.
  if (!field.HasObjectManager()) return true;
  TFieldObjectManager& objects = *field.GetObjectManager();
  for (const auto& [id, state] : popPointConditions) {
    if ((objects.IsPopPointActive(id) ? 1 : 0) != state) return false;
  }
  return true;
}

bool TEventTrigger::GatesTest() const {
  if (cooldownFlag != 0 && cooldownCounter != 0) return false;
  return !(countFlag != 0 && countLeft == 0);
}

// Returns false on all paths: the strikes are its work, and no event starts. The struck set
// belongs to the event manager, so damage floors share it and a character in it is passed over by
// each of them.
bool TEventTrigger::DamageFloorCheck() {
  if (GameOverFlag != 0) return false;
  std::set<uint32_t>& struck = GetEventManager()->GetDamageFloorSet();
  // False once the game is over: the rest of the visit stops.
  const auto strike = [&](TCharacter* character) {
    if (character == nullptr || struck.count(character->GetId()) != 0 || !IsInBox(*character)) return true;
    // Read again per character, since an earlier strike in this walk may have ended the game.
    if (GameOverFlag != 0) return false;
    if (character->HasBattleMethod()) character->GetBattleMethod().TakeFloorDamage(damageFloor);
    struck.insert(character->GetId());
    return true;
  };
  // Each map is copied out before its strikes: a strike may end a character.
  // The copies' lists are kept from one frame to the next.
  static TWalkList<TCharacter*> heroSideWalk;
  static TWalkList<vornSDK::VTL::smart_ptr<TCharacter>> fieldCharacterWalk;
  TFieldManager& field = *GetFieldManager();
  {
    TWalkList<TCharacter*>::Walk heroSide(heroSideWalk);
    for (const auto& entry : field.GetHeroSide()) heroSide.items.push_back(entry.second);
    for (TCharacter* character : heroSide.items) {
      if (!strike(character)) return false;
    }
  }
  TWalkList<vornSDK::VTL::smart_ptr<TCharacter>>::Walk others(fieldCharacterWalk);
  if (field.HasObjectManager()) {
    for (const auto& entry : field.GetObjectManager()->GetCharacters()) others.items.push_back(entry.second);
    for (const auto& enemy : others.items) {
      if (!strike(enemy.get())) return false;
    }
    others.items.clear();
  }
  for (const auto& entry : *field.GetAllies()) others.items.push_back(entry.second);
  for (const auto& ally : others.items) {
    if (!strike(ally.get())) return false;
  }
  return false;
}

bool TEventTrigger::HitCheck() {
  const uint8_t hit = hitBody ? hitBody->IsHit() : 0;
  // previousHit lets one strike fire once while the body goes on reporting it, even when everyPass
  // is set.
  const bool pass = previousHit == 0 && hit != 0;
  previousHit = hit;
  return pass;
}

bool TEventTrigger::EnemyCheck() {
  TStatusManager& statuses = *GetStatusManager();
  if (!statuses.HasEnemyStatus(watchedEnemy)) {
    if (enemyCountdown > 0) --enemyCountdown;
    return enemyCountdown == 0;
  }
  const TEnemyStatus* status = statuses.GetEnemyStatus(watchedEnemy);
  // False while the hit points are above the share: at 25 percent of 200, 51 waits and 50 passes.
  if (static_cast<float>(status->MaxHp) * (static_cast<float>(hpPercentage) * 0.01f) <
      static_cast<float>(status->Hp)) {
    return false;
  }
  if (hpPercentage != 0) return true;
  // A share of 0 counts down once the hit points are gone; a countdown of 2 answers true on the
  // second pass. This test keeps the unsigned counter from wrapping below 0.
  if (enemyCountdown == 0) return false;
  return --enemyCountdown == 0;
}
