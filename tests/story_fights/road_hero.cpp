/*
 * Turns the old well's pop point rules into a list of defeats and feeds that list to the hero's
 * status. The rules are read from the loaded map, so each floor is entered before its rules are
 * walked. No fighting takes place: the experience comes from enemy statuses built just for the
 * call.
 */
#include "road_hero.h"

#include <d3dx8.h>

#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "pop_point_rules.h"
#include "tower_maps.h"

namespace tower {

std::vector<Defeat> FloorDefeats(vorn_test::HeadlessGame& game, const char* floor) {
  if (!Enter(game, SceneDungeon, floor)) return {};
  // Every monster of a rule gives the same experience at one level.
  std::vector<Defeat> defeats;
  for (const auto& [placement, rule] : field_steps::PopPointRules()) {
    if (rule->monsterIds.empty()) continue;
    // A rule with maxEntries 3 and levelMin 5 adds three equal defeats at level 5.
    for (uint16_t entry = 0; entry < rule->maxEntries; ++entry) defeats.emplace_back(rule->monsterIds.front(), rule->levelMin);
  }
  return defeats;
}

std::vector<Defeat> WellDefeats(vorn_test::HeadlessGame& game) {
  std::vector<Defeat> defeats;
  for (const char* floor : {WellFirstFloor, WellSecondFloor}) {
    const std::vector<Defeat> more = FloorDefeats(game, floor);
    if (more.empty()) return {};
    defeats.insert(defeats.end(), more.begin(), more.end());
  }
  return defeats;
}

void GainFrom(const std::vector<Defeat>& defeats) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const D3DXVECTOR3 nowhere(0, 0, 0);
  for (const auto& [monster, level] : defeats) hero.GainExp(TEnemyStatus(monster, level, nullptr, nowhere));
  // Filled after the loop, so that the maximum read here includes the levels just gained.
  hero.SetHp(hero.GetMaxHp());
  hero.SetLevelUpPending(0);
}

}  // namespace tower
