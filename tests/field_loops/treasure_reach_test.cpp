// The boxes of tk00's floors stand clear of the check button's events: on
// every floor that lays random boxes, each treasure point is given its box
// and the hero is put everywhere from which the check button opens that box;
// from none of those places may the same press reach an event that the check
// button starts (the training stone, a sign, a save point), or one press
// would do both.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Field/TDroppedItem.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TTreasureBox.h"
#include "Loop/TBattleLoop.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

// The trigger kinds that wait for the check button: in a sphere, in a box,
// in a sphere while the hero looks at the object.
bool TakesTheCheckButton(const TEventTrigger& trigger) {
  const uint32_t kind = trigger.GetKind();
  return kind == 2 || kind == 5 || kind == 7;
}

bool Reaches(const TEventTrigger& trigger, const TCharacter& hero) {
  return trigger.GetKind() == 5 ? trigger.IsInBox(hero) : trigger.IsInSphere(hero);
}

// Where the hero can stand to open a box at the point: its centre and rings
// about it out to the edge of the box's reach.
std::vector<D3DXVECTOR3> OpeningPlaces(const D3DXVECTOR3& box) {
  std::vector<D3DXVECTOR3> places = {box};
  for (const float radius : {0.5f, 0.99f}) {
    for (int step = 0; step < 16; ++step) {
      const float angle = 6.2831853f * static_cast<float>(step) / 16.0f;
      places.emplace_back(box.x + radius * std::cos(angle), box.y, box.z + radius * std::sin(angle));
    }
  }
  return places;
}

std::string Where(const D3DXVECTOR3& p) {
  std::ostringstream out;
  out << "(" << p.x << ", " << p.z << ")";
  return out.str();
}

TEST(TreasureReach, NoPressThatOpensABoxReachesAnEventOfTheCheckButton) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  std::vector<std::string> maps;
  for (const auto& [name, field] : *GetFieldManager()->GetFieldRecords()) {
    if (field.mostTreasures != 0) maps.push_back(field.mapFile);
  }
  ASSERT_FALSE(maps.empty()) << "floors that lay random boxes";
  size_t boxes = 0;
  for (const std::string& map : maps) {
    SCOPED_TRACE(map);
    field_steps::Request(game, SceneDungeon, map);
    game.Step(2);
    TBattleLoop* floor = game.FrontLoop<TBattleLoop>();
    ASSERT_NE(floor, nullptr) << game.Log();
    ASSERT_TRUE(GetFieldManager()->HasObjectManager());
    TFieldObjectManager& objects = *GetFieldManager()->GetObjectManager();
    // Every free point gets its box.
    for (size_t left = objects.GetTreasurePoints().size(); left > 0; --left) objects.PlaceRandomTreasureBox();
    ASSERT_TRUE(objects.GetTreasurePoints().empty());
    TCharacter& hero = *floor->GetHeroCharacter();
    const auto eventObjects = GetEventManager()->GetEventObjects();
    for (const auto& box : objects.GetTreasureBoxes()) {
      const D3DXVECTOR3 at = box->GetRootFrame()->GetPosition();
      ++boxes;
      for (const D3DXVECTOR3& place : OpeningPlaces(at)) {
        ASSERT_TRUE(WithinCheckReach(place, at));
        hero.SetPosition(place);
        for (const auto& [number, object] : eventObjects) {
          const TEventTrigger* trigger = object->GetTrigger();
          if (trigger == nullptr || !TakesTheCheckButton(*trigger)) continue;
          EXPECT_FALSE(Reaches(*trigger, hero))
              << "the box at " << Where(at) << " opens from " << Where(place) << ", where object " << number
              << "'s check also reaches";
        }
      }
    }
  }
  EXPECT_GE(boxes, 3u) << "the sample's floors hold boxes";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
