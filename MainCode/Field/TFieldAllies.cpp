// The monsters on the hero's side: hired companions placed behind the hero,
// summons limited to two beside a new one, and won-over enemies.
#include "Field/TFieldManager.h"

#include <vector>

#include "Char/CharacterCreation.h"
#include "Char/TCharacter.h"
#include "Char/charstate/TCharState.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornLog.h"
#include "Field/FieldDraws.h"
#include "Field/FieldMonsterMakers.h"
#include "Field/MonsterAppearance.h"
#include "Field/TBodyRegistry.h"
#include "Global/EventServices.h"
#include "Global/HitServices.h"
#include "Map/TMapCollision.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

// Won-over monsters show this effect at their part 7 once they stand.
constexpr uint32_t SideChangeEffect = 583;
constexpr uint16_t SideChangePart = 7;
// A companion stands within 60 degrees either side of straight behind.
constexpr uint32_t PlacementSpread = 120;
// The draw of 0 to 119 less this gives -60 to 59 degrees.
constexpr int32_t PlacementHalf = 60;
// More earlier summons than this end when another is called.
constexpr uint32_t SummonsKept = 2;
constexpr uint8_t LargeBodyRank = 3;

// Won-over enemies and summons whose lifetime has already reached 0 fail this test, so they take
// no place in the limit of two.
bool IsSummon(const TAllyStatus& status) {
  return status.HasLifetime != 0 && status.Lifetime > 0 && !status.FormerEnemyStatus;
}

bool IsLarge(const TAllyStatus& status) { return status.MonsterData != nullptr && status.MonsterData->RankFlag != 0; }

}  // namespace

// Builds the body and files it everywhere but with the status manager; StartAlly has to follow
// before the ally can act. A map must be current, since its object manager supplies the scene.
TCharacter* TFieldManager::PutAllyOnField(const TMonsterData& data, const D3DXVECTOR3& position,
                                          const D3DXVECTOR3& direction) {
  TFieldObjectManager* objects = GetObjectManager();
  VTL::smart_ptr<DX8::CFrame> scene = objects->GetSceneFrame();
  VTL::smart_ptr<TCharacter> ally =
      CreateMonster(*GetStatusManager()->GetMonsterModel(data.MonsterId), position, direction, scene, data.Scale);
  SetupMonsterAppearance(ally.get(), data);
  if (!data.VoiceBank.empty()) ally->LoadVoices(data.VoiceBank);
  if (data.RankFlag != 0) ally->SetBodyRank(LargeBodyRank);
  RegisterBody(ally.get());
  AddHitTarget(ally.get());
  const uint32_t id = ally->GetId();
  // heroSide holds a plain pointer and allies the owning one, under the same id; RemoveCharacter
  // relies on that to take out both.
  heroSide[id] = ally.get();
  allies[id] = ally;
  return ally.get();
}

void TFieldManager::StartAlly(TCharacter* ally, const VTL::smart_ptr<TAllyStatus>& status,
                              TCharState* (*firstState)(TCharacter*)) {
  // The battle method and the states read the status, which is filed first.
  GetStatusManager()->AddAllyStatus(ally->GetId(), status);
  ally->SetBattleMethod(VTL::smart_ptr<TBattleMethod>(NewAllyBattleMethod(ally)));
  // firstState is a maker function and is called last, so the state it makes finds both the status
  // and the battle method in place.
  ally->ChangeState(VTL::smart_ptr<TCharState>(firstState(ally)));
}

TCharacter* TFieldManager::SpawnCompanion(const VTL::smart_ptr<TAllyStatus>& companion, const D3DXVECTOR3* position,
                                          const D3DXVECTOR3* direction) {
  companion->ResetToHero();
  TCharacter* ally = PutAllyOnField(*companion->MonsterData, *position, *direction);
  // The status handed on is the same object the companions list holds, not a new one made for this
  // map.
  StartAlly(ally, companion, &NewAllyNeutralState);
  return ally;
}

void TFieldManager::JoinCompanion(const VTL::smart_ptr<TAllyStatus>& companion, const D3DXVECTOR3* position,
                                  const D3DXVECTOR3* facing) {
  AddCompanion(companion);
  // Hired where no map is current (a town): it stands on the next dungeon map.
  if (!HasObjectManager()) {
    Common::WriteLogLine("TFieldManager::JoinCompanion: no map on the field; the companion joins on the next map");
    return;
  }
  SpawnCompanion(companion, position, facing);
}

void TFieldManager::PlaceCompanions() {
  if (companions.empty()) return;
  TCharacter* hero = GetEventHero();
  if (hero == nullptr) {
    Common::WriteLogLine("TFieldManager::PlaceCompanions: no hero on the field; the companions wait");
    return;
  }
  // Without a field record the area is 0, so only companions with AreaCode 0 are placed.
  const uint8_t area = currentFieldRecord != nullptr ? currentFieldRecord->area : 0;
  const float radius = hero->GetRadius();
  const D3DXVECTOR3 facing = hero->GetDirection();
  for (const VTL::smart_ptr<TAllyStatus>& companion : companions) {
    // A companion skipped here stays in the list and is tried again on the next map.
    if (companion->AreaCode != 0 && companion->AreaCode != area) continue;
    D3DXVECTOR3 start = hero->GetPosition();
    start.y += radius;
    // Made signed before the subtraction: a draw of 10 gives -50 degrees, where unsigned
    // arithmetic would wrap.
    const int32_t degrees = static_cast<int32_t>(field_draws::Draw() % PlacementSpread) - PlacementHalf;
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, D3DXToRadian(static_cast<float>(degrees)));
    const D3DXVECTOR3 behind = -facing;
    D3DXVECTOR3 offset;
    D3DXVec3TransformNormal(&offset, &behind, &turn);
    TCollisionQuery query{};
    query.Clear();
    query.position = start;
    // The sphere starts at the hero, raised by its radius, and moves along the offset, so that the
    // map's collision can hold the companion back from a wall. Without a collision world the full
    // offset stands.
    query.radius = radius;
    query.move = offset;
    if (TMapCollision* world = GetCurrentBodyCollision()) world->Collide(query);
    D3DXVECTOR3 spot = query.position + query.move;
    // Takes off the radius that was added to the start.
    spot.y -= radius;
    SpawnCompanion(companion, &spot, &facing);
  }
}

void TFieldManager::UpdateCompanionLevels() {
  for (const VTL::smart_ptr<TAllyStatus>& companion : companions) {
    if (companion->FollowHeroLevel != 0) companion->UpdateLevel();
  }
}

TCharacter* TFieldManager::SummonAlly(uint32_t masterId, uint32_t monsterId, uint16_t level, uint32_t lifetime,
                                      const D3DXVECTOR3* position, const D3DXVECTOR3* direction) {
  VTL::smart_ptr<TAllyStatus> status(new TAllyStatus(masterId, monsterId, level, lifetime));
  TCharacter* ally = PutAllyOnField(*status->MonsterData, *position, *direction);
  // Must run between PutAllyOnField and StartAlly. The new ally is in allies by now but has no
  // filed status, so LimitSummons passes over it; after StartAlly a large summon would end itself.
  LimitSummons(IsLarge(*status));
  StartAlly(ally, status, &NewAllySummonState);
  return ally;
}

// Ends earlier summons by setting their Lifetime to 0; the characters are not removed here. Take
// small summons with ids 3, 5 and 8 when a small one is called: 3 ends, 5 and 8 stay beside the
// new one. If 5 were large, it would end first and 3 and 8 would stay.
void TFieldManager::LimitSummons(bool largeCalled) {
  // Every status of a monster on the field, in ascending character id.
  std::vector<TAllyStatus*> counted;
  TStatusManager* statuses = GetStatusManager();
  for (const auto& [id, ally] : allies) {
    if (!statuses->HasAllyStatus(id)) continue;
    TAllyStatus* status = statuses->GetAllyStatus(id);
    if (largeCalled) {
      // A large summon stands alone.
      if (status->HasLifetime != 0 && !status->FormerEnemyStatus) status->Lifetime = 0;
    } else if (IsSummon(*status)) {
      counted.push_back(status);
    }
  }
  size_t left = counted.size();
  for (TAllyStatus* summon : counted) {
    if (!IsLarge(*summon)) continue;
    summon->Lifetime = 0;
    --left;
  }
  for (TAllyStatus* summon : counted) {
    if (left <= SummonsKept) break;
    // The large ones ended above are already off the count; taking them again would leave too many
    // small ones standing.
    if (summon->Lifetime == 0) continue;
    summon->Lifetime = 0;
    --left;
  }
}

// Makes a new character from the former enemy's status; the enemy's own character is not removed
// here. LimitSummons is not called, so winning over an enemy ends no summon.
bool TFieldManager::ConvertToAlly(uint32_t masterId, const VTL::smart_ptr<TEnemyStatus>& former, uint32_t lifetime,
                                  const D3DXVECTOR3& position, const D3DXVECTOR3& direction) {
  VTL::smart_ptr<TAllyStatus> status = TAllyStatus::TAllyStatusFromEnemy(masterId, former, lifetime);
  TCharacter* ally = PutAllyOnField(*status->MonsterData, position, direction);
  StartAlly(ally, status, &NewAllyAppearState);
  const D3DXVECTOR3 still(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 ahead(0.0f, 0.0f, 1.0f);
  DX8::CFrame* part = ally->GetPart(SideChangePart).operator->();
  PlayEventEffect(SideChangeEffect, nullptr, part, part, part, &still, &ahead, 1.0f, ally);
  return true;
}
