/*
 * Fills a table of spawn rules from "PopPoint.tbl" and runs the points that turn those rules into
 * enemies. Construction and later refills draw entries into a point's queue; Update counts a wait
 * down and hands the front entry to the object manager. While that enemy lives the point spawns
 * nothing more, and its status stays here so that Restore can build it again. World events pass
 * through PassWorldEvent, which may forget the enemy before it refills. The extra kind skips the
 * table's timers: its single entry is chosen at construction and spawned once.
 */
#include "Field/TPopPoint.h"

#include <cmath>
#include <limits>

#include "Common/TTableReader.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Common/vornString.h"
#include "Common/vornTableReader.h"
#include "Field/FieldDraws.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TableValues.h"
#include "Global/EventServices.h"
#include "Global/SharedServices.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornD3D8Step.h"

using namespace vornSDK;
using namespace vornSDK::Common;
using namespace field_draws;

namespace {

// Records never move: pop points keep their address.
TPopPointTable popPointTable;

// A slot draw of [0, 99).
float SlotDraw() { return Fraction(Draw()) * 99.0f; }

}  // namespace

// The reads are chained with &&, so the first failure stops the rest and later fields keep what
// they held. The row's byte order is exactly this order of reads.
bool TPopPointRecord::ReadRow(IByteStream& s) {
  uint32_t ids[4] = {};
  uint32_t specialWord = 0;
  const bool read = ReadScrambledU32(s, tableId) && ReadScrambledU16(s, maxEntries) &&
                    ReadScrambledU16(s, refillInterval) && ReadScrambledU16(s, refillAttempts) &&
                    ReadScrambledU16(s, blockMin) && ReadScrambledU16(s, blockMax) && ReadScrambledU32(s, waitMin) &&
                    ReadScrambledU32(s, waitMax) && ReadScrambledU32(s, ids[0]) && ReadScrambledU32(s, ids[1]) &&
                    ReadScrambledU32(s, ids[2]) && ReadScrambledU32(s, ids[3]) && ReadScrambledU32(s, specialWord) &&
                    ReadScrambledU16(s, levelMin) && ReadScrambledU16(s, levelMax) &&
                    ReadScrambledU8(s, refillEvent) && ReadScrambledFloat(s, emptyChance);
  // The list is rebuilt rather than added to, so reading into a used record leaves no old ids.
  // Zero ids are unused places: 12, 0, 7, 0 becomes the list 12, 7, and DrawSlot then picks evenly
  // between two monsters.
  monsterIds.clear();
  for (uint32_t id : ids) {
    if (id != 0) monsterIds.push_back(id);
  }
  special = specialWord != 0;
  return read;
}

void LoadPopPointTable() { LoadPopPointTable(*ResourceFileSystems); }

void LoadPopPointTable(Utility::CFileSystemManager& fileSystems) {
  static const char* const name = "PopPoint.tbl";
  VTL::smart_ptr<IByteStream> stream = fileSystems.OpenByName(name);
  if (!stream) RaiseNotFound(name, Common::MountedArchives, __FILE__, __LINE__);
  TTableReader<TPopPointRecord> reader;
  if (!reader.Parse(*stream)) {
    WriteLogLine(MakeString("%s: damaged after %lu rows; those rows are kept", name,
                            static_cast<unsigned long>(reader.GetRows().size())),
                 "LoadPopPointTable");
  }
  // Assigning through the map reuses the node of an id already there, so points holding a pointer
  // to that row stay valid and see the new values. If an id occurs twice, the later row wins.
  for (const TPopPointRecord& row : reader.GetRows()) popPointTable[row.tableId] = row;
}

const TPopPointTable& GetPopPointTable() { return popPointTable; }

void ResetPopPointTable() { popPointTable.clear(); }

// ---- the placement kind ---------------------------------------------------------

TPopPoint::TPopPoint(TFieldObjectManager* manager, uint32_t placementId, const D3DXVECTOR3& position,
                     const D3DXVECTOR3& size)
    : tableId(ExtraTableId), placementId(placementId), manager(manager), position(position) {
  // The size is centred on the position in x and z only: x 10 with size 4 spans 8 to 12. Both
  // corners share the position's y, so the box is flat and size.y is not used.
  boxMin = D3DXVECTOR3(position.x - size.x * 0.5f, position.y, position.z - size.z * 0.5f);
  boxMax = D3DXVECTOR3(position.x + size.x * 0.5f, position.y, position.z + size.z * 0.5f);
  const auto found = popPointTable.find(tableId);
  if (found != popPointTable.end()) record = &found->second;
}

TPopPoint::TPopPoint(TFieldObjectManager* manager, uint32_t placementId, uint32_t tableId,
                     const D3DXVECTOR3& position, const D3DXVECTOR3& size)
    : TPopPoint(manager, placementId, position, size) {
  // The delegated constructor has already looked up ExtraTableId, so both the id and the record
  // pointer are replaced here. The parameter hides the member of the same name, hence this->.
  this->tableId = tableId;
  const auto found = popPointTable.find(tableId);
  record = found != popPointTable.end() ? &found->second : nullptr;
  if (record == nullptr) {
    WriteLogLine(MakeString("TPopPoint: PopPoint.tbl has no row %lu; pop point %lu stays empty",
                            static_cast<unsigned long>(tableId), static_cast<unsigned long>(placementId)));
    return;
  }
  // The queue may end up shorter than maxEntries, since DrawSlot can leave a slot empty. Slots,
  // block and wait are drawn in this order; changing it changes which draw each one gets.
  for (uint16_t i = 0; i < record->maxEntries; ++i) DrawSlot();
  refillCountdown = record->refillInterval;
  blockCount = DrawBlock();
  spawnWait = DrawFirstWait();
}

TPopPoint::~TPopPoint() {
  queue.clear();
  enemy.reset();
}

uint32_t TPopPoint::DrawWait() const {
  // A drawn 0 would pass below zero in the count-down and never spawn.
  const uint32_t wait = InRange(record->waitMin, record->waitMax);
  return wait == 0 ? 1 : wait;
}

// With no empty chance the wait is 1, so the first Update that is not held back by a block, a
// living enemy or the switch spawns at once.
uint32_t TPopPoint::DrawFirstWait() const { return record->emptyChance == 0 ? 1 : DrawWait(); }

uint32_t TPopPoint::DrawBlock() const { return InRange(record->blockMin, record->blockMax); }

// Tries to add one entry. An emptyChance of 5 leaves the slot empty for draws up to 50 out of 99,
// and 9.9 or more leaves every slot empty. If the row allows it, a further draw below 5 queues the
// special entry, whose level 0 is only a placeholder until SpawnFront sets it. A row without
// monster ids can therefore queue nothing but the special entry.
void TPopPoint::DrawSlot() {
  if (record->emptyChance != 0 && SlotDraw() <= record->emptyChance * 10.0f) return;
  if (record->special && SlotDraw() < 5.0f) {
    queue.push_back({SpecialMonster, 0});
    return;
  }
  if (record->monsterIds.empty()) return;
  TSpawnEntry entry;
  entry.monsterId = record->monsterIds[Draw() % record->monsterIds.size()];
  entry.level = static_cast<uint16_t>(InRange(record->levelMin, record->levelMax));
  queue.push_back(entry);
}

// Flattening a direction that points almost straight up or down can leave no usable length, so the
// loop draws again until some component is clearly nonzero.
D3DXVECTOR3 TPopPoint::DrawFacing() {
  constexpr float epsilon = std::numeric_limits<float>::epsilon();
  D3DXVECTOR3 facing(0, 0, 0);
  do {
    DX8::RandomDirection(&facing);
    facing.y = 0;
    D3DXVec3Normalize(&facing, &facing);
  } while (!(std::fabs(facing.x) > epsilon || std::fabs(facing.y) > epsilon || std::fabs(facing.z) > epsilon));
  return facing;
}

// The queue must not be empty. The entry is worked on as a copy, so a special entry whose spawn
// throws is still special in the queue and draws its monster afresh on the next try. For instance,
// a draw of 8 gives 5100 + 8 % 6 = 5102.
bool TPopPoint::SpawnFront() {
  const D3DXVECTOR3 facing = DrawFacing();
  TSpawnEntry entry = queue.front();
  if (entry.monsterId == SpecialMonster) {
    entry.monsterId = SpecialMonster + Draw() % 6;
    entry.level = static_cast<uint16_t>(GetStatusManager()->GetHeroStatus()->GetLevel() + 2);
  }
  if (entry.monsterId == 0) {
    queue.pop_front();
    WriteLogLine(MakeString("TPopPoint: pop point %lu queued monster 0; nothing spawns",
                            static_cast<unsigned long>(placementId)));
    return false;
  }
  // The entry goes only once its enemy stands: a spawn that throws keeps it.
  manager->SpawnEnemyInArea(entry.monsterId, entry.level, boxMin, boxMax, facing, this);
  queue.pop_front();
  return true;
}

// The wait runs only while the point is enabled, unblocked, has an entry and has no living enemy,
// so time during a fight does not count. A wait of 3 spawns on the third such call.
void TPopPoint::Update() {
  if (!enabled || enemyAlive || blockCount != 0 || queue.empty()) return;
  if (--spawnWait != 0) return;
  spawnWait = 1;  // a spawn that throws tries again on the next frame
  if (SpawnFront()) enemyAlive = true;
  // The next block and wait are drawn even when a monster 0 entry was dropped. They start to
  // matter once the enemy has gone.
  blockCount = DrawBlock();
  spawnWait = DrawWait();
}

// Builds the living enemy again from its kept status; a point without one does nothing. On a
// visited map it returns to its StartPoint, otherwise it gets a new random place and its old
// points are dropped.
void TPopPoint::Restore(bool visited) {
  if (!enemyAlive) return;
  const D3DXVECTOR3 facing = DrawFacing();
  TEnemyStatus& status = *enemy;
  const float radius = status.MonsterData ? status.MonsterData->BodyRadius : 0.0f;
  D3DXVECTOR3 foot;
  if (visited) {
    // StartPoint lies one body radius above the foot, as the other branch stores it, so the radius
    // is taken off again here.
    foot = status.StartPoint - D3DXVECTOR3(0, radius, 0);
  } else {
    status.ClearPoints();
    foot = D3DXVECTOR3((boxMin.x + boxMax.x) * 0.5f, boxMin.y, (boxMin.z + boxMax.z) * 0.5f);
    // The range is narrowed by the radius on both sides so that the body stays within the box: 0
    // to 10 with radius 1 gives 1 to 9. If the box is too narrow on an axis, the centre set above
    // stays.
    float lower = boxMin.x + radius, upper = boxMax.x - radius;
    if (lower < upper) foot.x = lower + (upper - lower) * Fraction(Draw());
    lower = boxMin.z + radius;
    upper = boxMax.z - radius;
    if (lower < upper) foot.z = lower + (upper - lower) * Fraction(Draw());
    status.StartPoint = foot + D3DXVECTOR3(0, radius, 0);
    status.Points.push_back(status.StartPoint);
  }
  manager->SpawnEnemy(foot, facing, enemy);
}

// Only rows without an empty chance catch up on time spent away. A wait of 100 becomes 70 after 30
// frames and 1 after 200; the floor of 1 matters because Update decrements before it tests for 0.
void TPopPoint::Advance(uint32_t frames) {
  if (enemyAlive || record == nullptr || record->emptyChance != 0) return;
  spawnWait = spawnWait > frames ? spawnWait - frames : 1;
}

// The enemy is handled first, so one forgotten here already frees its place and lets Refill lower
// the block. An enemy with another respawn rule, or without monster data, is kept but loses its
// target.
void TPopPoint::PassWorldEvent(uint8_t kindRemoved, uint8_t refillEvent, bool clearPoints) {
  if (enemyAlive) {
    const TEnemyStatus& status = *enemy;
    if (status.MonsterData && status.MonsterData->RespawnRule == kindRemoved) {
      enemyAlive = false;
      enemy.reset();
    } else {
      if (clearPoints) enemy->ClearPoints();
      enemy->SetTargetFound(0, nullptr);
    }
  }
  if (record == nullptr || record->refillEvent != refillEvent) return;
  // The wait is drawn anew on each matching event, even if Refill then adds nothing.
  spawnWait = DrawFirstWait();
  Refill();
}

// The first two arguments carry the same number in each call, so a monster's RespawnRule uses the
// same numbering as the refill events. Leaving alone keeps the enemy's points.
void TPopPoint::Elapse() { PassWorldEvent(2, TPopPointRecord::OnElapse, true); }
void TPopPoint::DropDungeon() { PassWorldEvent(1, TPopPointRecord::OnDropDungeon, true); }
void TPopPoint::Leave() { PassWorldEvent(0, TPopPointRecord::OnLeave, false); }

// Also switches a disabled point back on. The block falls by one per matching event, but only
// while no enemy lives.
void TPopPoint::Refill() {
  enabled = true;
  if (!enemyAlive && blockCount > 0) --blockCount;
  // A countdown of 0 means the row never refills. With an interval of 3, two events only count
  // down and the third refills.
  if (refillCountdown == 0 || --refillCountdown != 0) return;
  refillCountdown = record->refillInterval;
  for (uint16_t i = 0; i < record->refillAttempts; ++i) {
    // The living enemy takes up a place: with maxEntries 3, one queued and one alive, only one
    // more entry fits however many attempts remain.
    if (queue.size() + (enemyAlive ? 1 : 0) >= record->maxEntries) break;
    DrawSlot();
  }
}

// The enemy is forgotten before the notice goes out, so the point already reads as empty to
// whoever is told.
void TPopPoint::ClearEnemy() {
  enemyAlive = false;
  enemy.reset();
  NotifyPopPointCleared(placementId);
}

// A point that is merely waiting or blocked still counts as active, and so does a disabled one
// whose enemy lives.
bool TPopPoint::IsActive() const { return enemyAlive || (!queue.empty() && enabled); }

// ---- the extra kind ---------------------------------------------------------------

namespace {

// The weights are running totals, and the first one above the drawn remainder wins. With totals
// 30, 70, 100 and a draw of 245, the remainder 45 picks the second choice. A zero total gives
// monster 0.
TPopPoint::TSpawnEntry WeightedChoice(const TExtraFieldRecord& floor) {
  const uint32_t u = Draw();
  if (floor.totalWeight == 0) return {};
  const uint16_t x = static_cast<uint16_t>(u % floor.totalWeight);
  for (const TExtraFieldRecord::Choice& choice : floor.choices) {
    if (choice.runningWeight > x) return {choice.monster, static_cast<uint16_t>(choice.level)};
  }
  return {};
}

// Monster 0 stands for no choice, from a missing floor row or an unknown kind; SpawnFront later
// drops it. Kind 3 falls back to the weighted choice if its chance fails or the monster's required
// flag is not set.
TPopPoint::TSpawnEntry ChooseExtraMonster(uint32_t kind) {
  TExtraFieldRecord* floor = GetFieldManager()->GetExtraField();
  if (floor == nullptr) return {};
  switch (kind) {
    case 3:
      if (Chance(floor->chance1)) {
        const uint32_t flag = GetStatusManager()->GetMonsterData(floor->monster1)->RequiredFlag;
        if (flag == 0 || GetEventGlobalFlag(flag) != 0) {
          return {floor->monster1, static_cast<uint16_t>(floor->level1)};
        }
      }
      return WeightedChoice(*floor);
    case 2:
      if (Chance(floor->chance2)) return {floor->monster2, static_cast<uint16_t>(floor->level2)};
      return WeightedChoice(*floor);
    case 1:
      return WeightedChoice(*floor);
    default:
      return {};
  }
}

}  // namespace

TExtraPopPoint::TExtraPopPoint(TFieldObjectManager* manager, uint32_t placementId, uint32_t kind,
                               const D3DXVECTOR3& position, const D3DXVECTOR3& size)
    : TPopPoint(manager, placementId, position, size) {
  queue.push_back(ChooseExtraMonster(kind));
  refillCountdown = 0;
  blockCount = 0;
  spawnWait = 1;
}

void TExtraPopPoint::Update() {
  if (!enabled || enemyAlive || queue.empty()) return;
  if (--spawnWait != 0) return;
  spawnWait = 1;  // a spawn that throws tries again on the next frame
  const bool spawned = SpawnFront();
  // The emptied queue is what limits the point to one spawn, as nothing refills it. A spawn that
  // throws leaves before this line and keeps the entry.
  queue.clear();
  enemyAlive = spawned;
}

// Only switches the point on; unlike the base kind, it does not build a living enemy again.
void TExtraPopPoint::Restore(bool) { enabled = true; }
void TExtraPopPoint::Advance(uint32_t) {}
void TExtraPopPoint::Elapse() { VORN_THROW(CException, "TExtraPopPoint::Elapse"); }
void TExtraPopPoint::DropDungeon() { VORN_THROW(CException, "TExtraPopPoint::DropDungeon"); }
void TExtraPopPoint::Leave() {}
