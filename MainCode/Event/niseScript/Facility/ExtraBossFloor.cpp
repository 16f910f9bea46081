// The extra dungeon's boss floor: the boss and four floor monsters when the
// floor starts, one count per defeat, and the floor's way on and a treasure
// box once every one of them is down. The floor monster of floor n is
// monster n, its boss 5000 + n; a monster whose record names a global flag
// keeps out of the extra dungeon until that flag is set.
#include <vector>

#include "Common/vornLog.h"
#include "Common/vornRandom.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TScriptManager.h"
#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "EventCommand/TSpawnCommands.h"
#include "Field/TFieldManager.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"

namespace niseScript {

namespace {

constexpr uint32_t BossBase = 5000;
constexpr size_t MostCandidates = 5;
constexpr size_t FloorMonsters = 4;
constexpr uint32_t FloorMonsterSpan = 5;
constexpr uint32_t BossObject = 51001;
constexpr uint32_t BossPoint = 101;
constexpr uint32_t FloorMonsterObject = 51002;
constexpr uint32_t FloorMonsterPoint = 102;
// Each fallen enemy's object fires this long after its hit points reach 0.
constexpr uint32_t FallenDelay = 80;

struct Opening {
  uint32_t object;
  const char* effect;
};
constexpr Opening WayOn{90000, "602:0:0:0:1"};
constexpr Opening WayOut{90001, "615:0:0:0:1"};

// The fight of the floor entered last; saved nowhere.
uint32_t bossCount = 0;
uint32_t defeatedCount = 0;

// The monster's record, else null (said in the log).
const TMonsterData* MonsterRecord(uint32_t id) {
  auto& table = GetStatusManager()->GetMonsterDataTable();
  const auto found = table.find(id);
  if (found != table.end()) return found->second.operator->();
  ReportMissingOnce(vornSDK::Common::MakeString("no monster %lu", static_cast<unsigned long>(id)));
  return nullptr;
}

bool Allowed(const TMonsterData& monster) {
  return monster.RequiredFlag == 0 || GetEventManager()->GetGlobalFlag(monster.RequiredFlag) != 0;
}

// The highest allowed bosses at or below the floor, highest first.
std::vector<uint32_t> BossCandidates(uint16_t floor) {
  std::vector<uint32_t> candidates;
  for (uint32_t id = BossBase + floor; id > BossBase && candidates.size() < MostCandidates; --id) {
    const TMonsterData* monster = MonsterRecord(id);
    if (monster != nullptr && Allowed(*monster)) candidates.push_back(id);
  }
  return candidates;
}

// Filed when the object (with its trigger), the point and the monster's
// record are there; true when filed.
bool SpawnFighter(uint32_t object, uint32_t monster, uint32_t level, uint32_t point) {
  TEventObject* fighter = FindPlainObject(object);
  if (fighter == nullptr || !HasPoint(point) || MonsterRecord(monster) == nullptr) return false;
  if (!fighter->HasTrigger()) {
    ReportMissingOnce(vornSDK::Common::MakeString("no trigger on event object %lu", static_cast<unsigned long>(object)));
    return false;
  }
  File(new TSpawnEventEnemyCommand(fighter, monster, level, point, 0, FallenDelay));
  return true;
}

void Open(const Opening& opening) {
  if (!GetEventManager()->HasEventObject(opening.object)) return;
  TScriptManager::GetScript("MapEffect")(opening.object, opening.effect);
  GetEventManager()->GetEventObject(opening.object)->EnableTrigger();
}

void CountDefeat(uint32_t eventNumber, const std::string& argument) {
  ++defeatedCount;
  if (defeatedCount == bossCount) ExtraBossOut(eventNumber, argument);
}

}  // namespace

// The boss is drawn first, then the floor monsters of 51002 to 51005. Only
// the spawns that can be made are filed, and the fight ends after as many
// defeats; with none the floor opens at once.
void ExtraBossIn(uint32_t eventNumber, std::string argument) {
  ScriptRun run("ExtraBossIn");
  const uint16_t floor = *GetFieldManager()->GetFloor();
  defeatedCount = 0;
  bossCount = 0;
  const std::vector<uint32_t> candidates = BossCandidates(floor);
  if (candidates.empty()) {
    ReportMissingOnce(vornSDK::Common::MakeString("no boss allowed on floor %u", floor));
  } else {
    const uint32_t boss = candidates[vornSDK::Common::GetRandom().Next() % candidates.size()];
    if (SpawnFighter(BossObject, boss, floor + 3u, BossPoint)) ++bossCount;
  }
  if (floor == 0) {
    ReportMissingOnce("no floor monsters at the entrance");
  } else {
    const uint32_t span = floor >= FloorMonsterSpan ? FloorMonsterSpan : floor;
    for (uint32_t k = 0; k < FloorMonsters; ++k) {
      const uint32_t monster = floor - vornSDK::Common::GetRandom().Next() % span;
      if (SpawnFighter(FloorMonsterObject + k, monster, floor + 1u, FloorMonsterPoint + k)) ++bossCount;
    }
  }
  story::FadeIn();
  if (bossCount == 0) ExtraBossOut(eventNumber, argument);
}

// The way on and the way out light up where the floor has them; the box
// comes in every case.
void ExtraBossOut(uint32_t, std::string) {
  ScriptRun run("ExtraBossOut");
  Open(WayOn);
  Open(WayOut);
  TScriptManager::GetScript("PopTreasureBox")(0, "");
}

void ExtraBoss_1(uint32_t eventNumber, std::string argument) { CountDefeat(eventNumber, argument); }
void ExtraBoss_2(uint32_t eventNumber, std::string argument) { CountDefeat(eventNumber, argument); }
void ExtraBoss_3(uint32_t eventNumber, std::string argument) { CountDefeat(eventNumber, argument); }
void ExtraBoss_4(uint32_t eventNumber, std::string argument) { CountDefeat(eventNumber, argument); }
void ExtraBoss_5(uint32_t eventNumber, std::string argument) { CountDefeat(eventNumber, argument); }

}  // namespace niseScript
