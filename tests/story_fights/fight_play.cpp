#include "fight_play.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "Char/TCharacter.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TPopPoint.h"
#include "Global/GameState.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "platform/d3d8_testing.h"
#include "support/replay/route.h"
#include "pop_point_rules.h"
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

// The hero faces the enemy closely enough to swing at it. A player turns to
// the one he means to strike rather than trust the game's turn at the swing:
// that takes the best placed monster in front, and a body still falling or
// fading before him (the swing passes through it) may be that one.
constexpr float FacingCosine = 0.9f;  // about 25 degrees to either side

bool Faces(const TCharacter& hero, float x, float z) {
  const float dx = x - hero.GetPosition().x, dz = z - hero.GetPosition().z;
  const float distance = std::hypot(dx, dz);
  const D3DXVECTOR3 facing = hero.GetDirection();
  return distance == 0.0f || (dx * facing.x + dz * facing.z) / distance > FacingCosine;
}

// The hit points of the field enemies by id.
std::map<uint32_t, int> EnemyHp() {
  std::map<uint32_t, int> hp;
  if (TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies()) {
    for (const auto& [id, enemy] : *enemies) {
      if (const TEnemyStatus* status = StatusOf(enemy.get())) hp[id] = status->Hp;
    }
  }
  return hp;
}

// Some enemy standing in both has fewer hit points in `after`.
bool AnyStruck(const std::map<uint32_t, int>& before, const std::map<uint32_t, int>& after) {
  for (const auto& [id, hp] : after) {
    const auto was = before.find(id);
    if (was != before.end() && hp < was->second) return true;
  }
  return false;
}

// Ready for the next swing: not in one, nor thrown back by a strike.
bool Stands(const TCharacter& hero) { return dynamic_cast<const THeroNeutralState*>(hero.GetState().get()) != nullptr; }

// The swings of the hero's attack chain with the weapon: the first swing
// (134 with an axe), the follow-ups, the finishers and the follow-ups of a
// ring swing.
bool IsWeaponSwing(uint32_t motion) {
  static const std::set<uint32_t> swings = {23, 25, 27, 29, 31, 33, 126, 127, 128, 129, 130, 131, 132, 134};
  return swings.count(motion) != 0;
}

uint32_t MotionPlayed(const TCharacter& character) {
  const vornSDK::DX8::CMesh8* mesh = character.GetMainMesh();
  return mesh != nullptr ? mesh->motion & 0xFF : 0;
}

// The enemy's front: within 45 degrees to either side of where it faces.
constexpr float FrontCosine = 0.7071f;

bool InFrontOf(const TCharacter& enemy, const TCharacter& hero) {
  const float dx = hero.GetPosition().x - enemy.GetPosition().x, dz = hero.GetPosition().z - enemy.GetPosition().z;
  const float distance = std::hypot(dx, dz);
  const D3DXVECTOR3 facing = enemy.GetDirection();
  return distance == 0.0f || (dx * facing.x + dz * facing.z) / distance > FrontCosine;
}

// The plain player against the nearest enemy (but `last`): what he chose at
// his last look at the field, held until his next.
struct Player {
  const TCharacter* last = nullptr;
  Style style;
  int sinceLook = 0;
  bool swung = false;  // he has pressed for the swing he is in
  bool press = false;  // the look's press is still to come
  int swings = 0, strikes = 0;  // weapon swings played; those that took hit points off an enemy
  bool struck = false;          // the last swing has
  uint32_t motion = 0;          // the hero's at the last frame
  // The choice: walk toward the enemy, turn to it (one step, the hero
  // finishing the turn standing, then the swing), swing, or wait.
  enum class Choice { Wait, Walk, Turn, Swing } choice = Choice::Wait;
  float towardX = 0, towardZ = 0;  // where the enemy stood
  bool stepped = false;            // the turn's step is taken

  void Look(const TCharacter* hero) {
    const TCharacter* enemy = hero != nullptr ? NearestEnemy(*hero, last) : nullptr;
    if (enemy == nullptr) {
      choice = Choice::Wait;
      return;
    }
    towardX = enemy->GetPosition().x;
    towardZ = enemy->GetPosition().z;
    stepped = false;
    press = true;
    if (Distance(*hero, *enemy) > SwordReach + enemy->GetRadius()) {
      choice = Choice::Walk;
    } else if (style.fromInFront && !InFrontOf(*enemy, *hero)) {
      choice = Choice::Wait;  // until it turns to him
    } else if (!Faces(*hero, towardX, towardZ)) {
      choice = Choice::Turn;
    } else {
      choice = Choice::Swing;
    }
  }

  void Frame(Route& route) {
    const std::map<uint32_t, int> hpBefore = EnemyHp();
    Act(route);
    if (const TCharacter* hero = route.Hero()) {
      const uint32_t now = MotionPlayed(*hero);
      if (now != motion && IsWeaponSwing(now)) {
        ++swings;
        struck = false;
      }
      motion = now;
    }
    if (swings != 0 && !struck && AnyStruck(hpBefore, EnemyHp())) {
      struck = true;
      ++strikes;
    }
  }

  void Act(Route& route) {
    const TCharacter* hero = route.Hero();
    if (sinceLook == 0) Look(hero);
    sinceLook = (sinceLook + 1) % style.lookEvery;
    if (choice == Choice::Turn && hero != nullptr && stepped && Faces(*hero, towardX, towardZ)) {
      choice = Choice::Swing;
    }
    if ((choice == Choice::Walk || (choice == Choice::Turn && !stepped)) && route.StepToward(towardX, towardZ)) {
      swung = false;
      stepped = true;
    } else if (choice == Choice::Swing && hero != nullptr) {
      if (style.tapping) {
        Tap(route);
      } else {
        Swing(route, *hero);
      }
    } else {
      route.Wait(1);
    }
  }

  // One swing at a time: a press once he has left his stance for the last
  // one and stands again (held on, the presses would run on into the attack
  // chain).
  void Swing(Route& route, const TCharacter& hero) {
    if (!Stands(hero)) swung = false;
    const bool now = !swung && Stands(hero);
    route.Hold(now ? Route::Confirm : 0, 1);
    swung = swung || now;
  }

  // A press at each look, whatever the hero is doing: the presses in a swing
  // run on into the chain's next swings.
  void Tap(Route& route) {
    route.Hold(press ? Route::Confirm : 0, 1);
    press = false;
  }
};

// A pop point of the floor still to give or holding a monster.
bool PopPointsLeft() {
  for (const auto& [placement, point] : GetFieldManager()->GetObjectManager()->GetPopPoints()) {
    if (point->IsActive()) return true;
  }
  return false;
}

// The player's frames until the fight is won (`won`), the hero has fallen or
// the cap is reached; `watch` (when given) sees each of them.
FightOutcome PlayOut(Route& route, Player& player, int cap, const std::function<bool()>& won,
                     const std::function<void()>& watch = {}) {
  const THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  FightOutcome outcome;
  for (; outcome.frames < cap && status.GetHp() != 0; ++outcome.frames) {
    if (won()) {
      outcome.won = true;
      break;
    }
    const uint32_t hp = status.GetHp();
    player.Frame(route);
    outcome.hurt = outcome.hurt || status.GetHp() < hp;
    if (watch) watch();
  }
  outcome.heroHp = status.GetHp();
  outcome.swings = player.swings;
  outcome.strikes = player.strikes;
  return outcome;
}

// The floor entered at its first entry and its pop points stilled; the
// recording device's log of the calls to come off (it would fill the memory).
TFieldObjectManager& EnterStilled(vorn_test::HeadlessGame& game, const std::string& map) {
  DropEvent();
  if (!Enter(game, SceneDungeon, map)) throw std::runtime_error(map + " did not load");
  platform::ClearD3DCalls();
  platform::SetD3DCallLogging(false);
  TFieldObjectManager& objects = *GetFieldManager()->GetObjectManager();
  for (const auto& [placement, point] : objects.GetPopPoints()) point->Disable();
  return objects;
}

// No enemy with hit points is left.
bool AllFelled(const Route& route) {
  const TCharacter* hero = route.Hero();
  return hero != nullptr && NearestEnemy(*hero, nullptr) == nullptr;
}

// Every enemy is dying or gone: one left standing at no hit points still
// fights, and the fight is not won.
bool AllDead() {
  const TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies();
  if (enemies == nullptr) return true;
  for (const auto& [id, enemy] : *enemies) {
    if (dynamic_cast<const TEnemyDeathState*>(enemy->GetState().get()) == nullptr) return false;
  }
  return true;
}

}  // namespace

FightOutcome FightOut(vorn_test::HeadlessGame& game, const std::string& map, uint32_t seed, int cap, Aim aim,
                      const Style& style) {
  // A fallen hero's game is over: no trigger answers, so no fight would start.
  if (GameOverFlag != 0) throw std::runtime_error("the game is over: no fight starts on " + map);
  if (!IntoTheFight(game, map)) throw std::runtime_error("the fight on " + map + " did not start");
  // The recording device's log of a fight's calls would fill the memory.
  platform::ClearD3DCalls();
  platform::SetD3DCallLogging(false);
  Route route(game, seed);
  Player player;
  player.last = aim == Aim::LeaderLast ? EnemyOn(FightLeaderPoint(map)) : nullptr;
  player.style = style;
  const FightOutcome outcome =
      PlayOut(route, player, cap, [] { return FieldStopFlag != 0 || GetEventManager()->IsBusy(); });
  platform::SetD3DCallLogging(true);
  return outcome;
}

int ClearFloor(vorn_test::HeadlessGame& game, const std::string& map, uint32_t seed, int cap) {
  TFieldObjectManager& objects = EnterStilled(game, map);
  Route route(game, seed);
  // Every monster the floor's pop points hold at once, at its rule's least
  // level, stands in its point's box from the start; the points themselves
  // wait (their rules space the monsters out by minutes).
  for (const auto& [placement, rule] : field_steps::PopPointRules()) {
    const TPopPoint& point = *objects.GetPopPoints().at(placement);
    if (rule->monsterIds.empty()) continue;
    for (uint16_t entry = 0; entry < rule->maxEntries; ++entry) {
      objects.SpawnEnemyInArea(rule->monsterIds.front(), rule->levelMin, point.GetBoxMin(), point.GetBoxMax(),
                               D3DXVECTOR3(0, 0, 1), nullptr);
    }
  }
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  Player player;
  int frames = 0;
  for (; frames < cap && !AllFelled(route); ++frames) {
    status.SetHp(status.GetMaxHp());
    player.Frame(route);
  }
  platform::SetD3DCallLogging(true);
  return frames;
}

FightOutcome MeetOnFloor(vorn_test::HeadlessGame& game, const std::string& map, uint32_t monster, uint16_t level,
                         uint32_t seed, int cap, int lookEvery, const std::function<void()>& watch) {
  TFieldObjectManager& objects = EnterStilled(game, map);
  Route route(game, seed);
  bool spawned = false;
  for (const auto& [placement, rule] : field_steps::PopPointRules()) {
    const TPopPoint& point = *objects.GetPopPoints().at(placement);
    const bool makes = std::find(rule->monsterIds.begin(), rule->monsterIds.end(), monster) != rule->monsterIds.end();
    if (!makes || spawned) continue;
    objects.SpawnEnemyInArea(monster, level, point.GetBoxMin(), point.GetBoxMax(), D3DXVECTOR3(0, 0, 1), nullptr);
    spawned = true;
  }
  if (!spawned) throw std::runtime_error("no pop point of " + map + " makes monster " + std::to_string(monster));
  Player player;
  player.style.lookEvery = lookEvery;
  const FightOutcome outcome = PlayOut(route, player, cap, AllDead, watch);
  platform::SetD3DCallLogging(true);
  return outcome;
}

}  // namespace tower
