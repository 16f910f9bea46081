// Writes road.pad: the main road of a new game played by a route
// (tests/support/replay/route.h) that steers the hero from where the game
// shows it (the monsters, the drop and the box where they are), every
// frame's buttons kept. The replay test plays the pad script alone. After a
// change of the town or the well's first floor run it, then the replay with
// VORN_UPDATE_GOLDEN=1 to renew the golden files. Whether the slime comes
// and drops an item is drawn: the route is played under one seed after
// another until one lets it through, and the pad names that seed; any other
// step not reached stops it, naming the step.
//
//   build/tests/replay/road_route      # VORN_ROUTE_SHOW=1 prints the trace as it grows
//
// The road: the title's new game, the weapon and ring worn, the well behind
// the hero's start; on its first floor along the north wall to where the
// slime comes at the hero, who steps into its strike and strikes back until
// it dies, drops its item and gives its experience; the item picked up, the
// treasure box opened with the check button, the way up into the town; the
// inn's rest, the save point's save, the pause menu's way to the title and
// the title's load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "Char/TCharacter.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Field/TDroppedItem.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TTreasureBox.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "support/game/headless_game.h"
#include "support/replay/event_trace.h"
#include "support/replay/route.h"
#include "route_show.h"
#include "town_steps.h"

namespace {

using vorn_test::Route;

constexpr const char* Floor = "dun01_01_00.bmap";
// The town's well down to the floor and the floor's way up, by event object.
constexpr uint32_t TownWell = 101, WayUp = 203;
// How near the slime comes before the hero steps up to it, how near he
// steps (inside its strike), and how near it must be for his swing.
constexpr float Coming = 2.5f, StrikeReach = 1.3f, SwingReach = 2.0f;
// How far before the box's front the hero stands to open it, and how near
// the check button reaches.
constexpr float BoxFront = 0.8f, CheckReach = 0.95f;
// Frames a swing is given before the next.
constexpr int SwingFrames = 39;
// The seeds the route is played under, in turn, until one lets it through.
constexpr uint32_t FirstSeed = 31, SeedsTried = 40;

[[noreturn]] void Fail(const Route& route, const std::string& what) {
  throw std::runtime_error("route, frame " + std::to_string(route.Frame()) + ": " + what);
}

// A step the shared generator's draws denied: another seed may grant it.
struct Drawn : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Place {
  float x = 0, z = 0;
};

// Where the hero stands; far off outside a field.
Place HeroPlace(const Route& route) {
  Place at{1e9f, 1e9f};
  route.HeroAt(at.x, at.z);
  return at;
}

float Distance(const Route& route, Place to) {
  const Place hero = HeroPlace(route);
  return std::hypot(to.x - hero.x, to.z - hero.z);
}

// The living enemy nearest the hero; false when none stands on the map.
bool NearestEnemy(const Route& route, Place& at, uint32_t* id = nullptr) {
  const TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies();
  if (enemies == nullptr) return false;
  float best = 1e9f;
  for (const auto& [number, body] : *enemies) {
    if (!body || !GetStatusManager()->HasEnemyStatus(number) || GetStatusManager()->GetEnemyStatus(number)->Hp <= 0) {
      continue;
    }
    const Place place{body->GetPosition().x, body->GetPosition().z};
    const float distance = Distance(route, place);
    if (distance < best) {
      best = distance;
      at = place;
      if (id != nullptr) *id = number;
    }
  }
  return best < 1e9f;
}

uint32_t HeroHp() { return GetStatusManager()->GetHeroStatus()->GetHp(); }

// The hero stands ready for the next swing, not thrown back by a strike.
bool HeroStands(const Route& route) {
  const TCharacter* hero = route.Hero();
  return hero != nullptr && dynamic_cast<const THeroNeutralState*>(hero->GetState().get()) != nullptr;
}

// Waits where the hero stands for the floor's slime to come at him, steps
// into its strike (the road shows the slime's hit), then swings at it until
// it has died and gone.
void FightTheSlime(Route& route) {
  Place at;
  for (int i = 0; !NearestEnemy(route, at) || Distance(route, at) >= Coming; ++i) {
    if (i == 1500) throw Drawn("route, frame " + std::to_string(route.Frame()) + ": no slime came at the hero");
    route.Wait(1);
  }
  const uint32_t unhurt = HeroHp();
  for (int i = 0; HeroHp() == unhurt; ++i) {
    if (i == 600) Fail(route, "the slime did not strike the hero");
    if (!NearestEnemy(route, at)) Fail(route, "the slime has gone before it struck");
    if (Distance(route, at) > StrikeReach) route.StepToward(at.x, at.z);
    else route.Wait(1);
  }
  route.Until("the hero on his feet", [&] { return HeroStands(route); }, 200);
  // The hero stands his ground (chased, the slime would lead him onto the
  // stairs): it comes back to strike.
  uint32_t slime = 0;
  for (int swings = 0, waited = 0; NearestEnemy(route, at, &slime);) {
    if (Distance(route, at) > SwingReach) {
      if (++waited == 1200) Fail(route, "the slime did not come back within the sword's reach");
      route.Wait(1);
      continue;
    }
    if (++swings > 8) Fail(route, "eight swings did not kill the slime");
    route.Face(at.x, at.z);
    route.Press(Route::Confirm, SwingFrames);
  }
  route.Until("the slime gone", [&] {
    const TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies();
    return Route::MapNow() == Floor && enemies != nullptr && enemies->count(slime) == 0;
  }, 600);
}

// Walks up to the item the slime dropped and takes it with the check button.
void PickUpTheDrop(Route& route) {
  auto& drops = GetFieldManager()->GetObjectManager()->GetDroppedItems();
  if (drops.empty() || !drops.front()) {
    throw Drawn("route, frame " + std::to_string(route.Frame()) + ": the slime dropped nothing");
  }
  const auto& node = drops.front()->GetItemNode();
  const Place at{node->localMatrix._41, node->localMatrix._43};
  const uint32_t serial = drops.front()->GetItem()->serial;
  route.WalkTo(at.x, at.z, 0.7f);
  for (int i = 0; !GetItemManager()->IsInBag(serial); ++i) {
    if (i == 5) Fail(route, "the check button did not pick up the drop");
    route.Press(Route::CheckButton, 5);
  }
}

// Walks up to the floor's first box, toward the place before its front (its
// lock), until there or, stopped by a wall or the box, within its check's
// reach; faces it and opens it with the check button.
void OpenTheBox(Route& route) {
  auto& boxes = GetFieldManager()->GetObjectManager()->GetTreasureBoxes();
  if (boxes.empty() || !boxes.front()) Fail(route, "no treasure box on the floor");
  const TTreasureBox& box = *boxes.front();
  const D3DXVECTOR3 at = box.GetRootFrame()->GetPosition();
  const D3DXVECTOR3 front = -box.GetRootFrame()->GetAxis(vornSDK::DX8::FrameAxisZ);
  const Place before{at.x + front.x * BoxFront, at.z + front.z * BoxFront};
  for (int i = 0; Distance(route, before) > 0.2f; ++i) {
    if (i == 600) Fail(route, "the hero did not come before the box");
    const Place was = HeroPlace(route);
    route.StepToward(before.x, before.z);
    const Place now = HeroPlace(route);
    if (std::hypot(now.x - was.x, now.z - was.z) < 0.005f && Distance(route, {at.x, at.z}) < CheckReach) break;
  }
  route.Face(at.x, at.z);
  for (int i = 0; !box.IsOpened(); ++i) {
    if (i == 5) Fail(route, "the check button did not open the box");
    route.Press(Route::CheckButton, 5);
  }
}

void TheWellsFirstFloor(Route& route) {
  route.Note("The well behind the hero's start.");
  route.TakeTheWay(TownWell, Floor);
  route.Note("The first floor: east along the north wall to the corner over the corridor where the slime pops (the");
  route.Note("walls hide the hero from it until then); the slime comes at the hero, who steps into its strike and");
  route.Note("swings until it dies, fades, drops its item and gives its experience; the item taken with the check");
  route.Note("button.");
  route.WalkThrough({{6.4f, -2.7f}, {8.75f, -1.0f}, {10, -1.0f}}, 0.3f);
  FightTheSlime(route);
  route.Wait(20);
  PickUpTheDrop(route);
  route.Note("West along the south wall to the treasure box, opened with the check button; on to the floor's west");
  route.Note("end and onto the way up into the town.");
  route.WalkThrough({{10.15f, -4.3f}}, 0.4f);
  OpenTheBox(route);
  route.WalkThrough({{3.45f, -4.8f}}, 0.4f);
  route.TakeTheWay(WayUp, "id_00.bmap");
}

void TheTown(Route& route, vorn_test::HeadlessGame& game) {
  route.Note("The town: the inn's counter, the check button, yes (the night's rest); the save point, the check");
  route.Note("button, yes.");
  RestAtTheInn(route);
  SaveAtThePoint(route);
  BackToTheTitleAndLoad(route, game, "hus00f_07_00.bmap");
}

enum class Outcome { Through, Denied, Failed };

// The road played under the seed, its pad written to the file once it is
// through; denied when the draws denied a step (said), failed on any other
// fault (a failure of the test).
Outcome PlayTheRoad(uint32_t seed, const std::string& file) {
  SetItemSerialCounterForTesting(0);
  vorn_test::HeadlessGame game;
  vorn_test::EventTrace trace(vorn_test::EventTrace::Options{true, false, false});
  if (!game.Start()) {
    ADD_FAILURE() << game.Log();
    return Outcome::Failed;
  }
  Outcome outcome = Outcome::Through;
  {
    Route route(game, seed);
    TraceRoute(route, game, trace);
    try {
      route.Note("The main road of a new game, written by road_route (tests/replay/road_route.cpp); the words are");
      route.Note("those of tests/support/replay/pad_script.h.");
      NewGame(route);
      WearWeaponAndRing(route);
      TheWellsFirstFloor(route);
      TheTown(route, game);
      route.Write(file);
      std::printf("seed %u: %llu frames written to %s\n", seed, static_cast<unsigned long long>(route.Frame()),
                  file.c_str());
    } catch (const Drawn& fault) {
      std::printf("seed %u: %s\n", seed, fault.what());
      outcome = Outcome::Denied;
    } catch (const std::exception& fault) {
      ADD_FAILURE() << "seed " << seed << ": " << fault.what() << "\n" << game.Log();
      outcome = Outcome::Failed;
    }
  }
  EXPECT_EQ(game.Close(), 0);
  return outcome;
}

}  // namespace

// Not a test: the one case of a program run by hand (GoogleTest gives it the
// game fixture's environment). VORN_ROUTE_PAD names another file to write.
TEST(RoadRoute, WritesThePadScript) {
  const char* named = std::getenv("VORN_ROUTE_PAD");
  const std::string file = named != nullptr ? named : std::string(REPLAY_DIR) + "/road.pad";
  for (uint32_t seed = FirstSeed; seed < FirstSeed + SeedsTried; ++seed) {
    if (PlayTheRoad(seed, file) != Outcome::Denied) return;
  }
  ADD_FAILURE() << "no seed from " << FirstSeed << " to " << FirstSeed + SeedsTried - 1 << " lets the road through";
}
