#include "fight_play.h"

#include <cmath>
#include <stdexcept>

#include "Char/TCharacter.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "platform/d3d8_testing.h"
#include "support/replay/route.h"
#include "tower_maps.h"

namespace tower {

namespace {

using vorn_test::Route;

// The sword reaches this far beyond the enemy's body, centre to centre.
constexpr float SwordReach = 1.5f;

float Distance(const TCharacter& a, const TCharacter& b) {
  return std::hypot(a.GetPosition().x - b.GetPosition().x, a.GetPosition().z - b.GetPosition().z);
}

// The nearest field enemy with hit points left, else null; `last` only when
// no other is left.
const TCharacter* NearestEnemy(const TCharacter& hero, const TCharacter* last) {
  TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies();
  if (enemies == nullptr) return nullptr;
  const TCharacter* nearest = nullptr;
  for (const auto& [id, enemy] : *enemies) {
    const TEnemyStatus* status = StatusOf(enemy.get());
    if (status == nullptr || status->Hp <= 0 || enemy.get() == last) continue;
    if (nearest == nullptr || Distance(hero, *enemy) < Distance(hero, *nearest)) nearest = enemy.get();
  }
  return nearest != nullptr || last == nullptr ? nearest : NearestEnemy(hero, nullptr);
}

// Ready for the next swing: not in one, nor thrown back by a strike.
bool Stands(const TCharacter& hero) { return dynamic_cast<const THeroNeutralState*>(hero.GetState().get()) != nullptr; }

}  // namespace

FightOutcome FightOut(vorn_test::HeadlessGame& game, const std::string& map, uint32_t seed, int cap, Aim aim) {
  if (!IntoTheFight(game, map)) throw std::runtime_error("the fight on " + map + " did not start");
  // The recording device's log of a fight's calls would fill the memory.
  platform::ClearD3DCalls();
  platform::SetD3DCallLogging(false);
  Route route(game, seed);
  const TCharacter* last = aim == Aim::LeaderLast ? EnemyOn(FightLeaderPoint(map)) : nullptr;
  const THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  FightOutcome outcome;
  bool swung = false;
  for (; outcome.frames < cap && status.GetHp() != 0; ++outcome.frames) {
    if (FieldStopFlag != 0 || GetEventManager()->IsBusy()) {
      outcome.won = true;
      break;
    }
    const TCharacter* hero = route.Hero();
    const TCharacter* enemy = hero != nullptr ? NearestEnemy(*hero, last) : nullptr;
    if (enemy == nullptr) {
      route.Wait(1);
    } else if (Distance(*hero, *enemy) > SwordReach + enemy->GetRadius()) {
      route.StepToward(enemy->GetPosition().x, enemy->GetPosition().z);
      swung = false;
    } else {
      // One swing at a time: a press once he has left his stance for the
      // last one and stands again (held on, the presses run the chain of
      // motions, most of which carry no hit).
      if (!Stands(*hero)) swung = false;
      const bool press = !swung && Stands(*hero);
      route.Hold(press ? Route::Confirm : 0, 1);
      swung = swung || press;
    }
  }
  outcome.heroHp = status.GetHp();
  platform::SetD3DCallLogging(true);
  return outcome;
}

}  // namespace tower
