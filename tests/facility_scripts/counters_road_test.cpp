// The counters of tk00's towns: the check button used a step in front of a
// counter opens that counter's service and no neighbour's, and the greeting
// shows that service's own keeper, standing behind the counter and facing
// its front, in a figure no other keeper wears.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Event/FacilityMenuFactory.h"
#include "Event/TEventActor.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Loop/TTownLoop.h"
#include "facility_road.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr const char* Forge = "hus00f_05_00.bmap";

struct Counter {
  const char* map;
  uint32_t counter;  // the counter's event object
  const char* menu;  // the menu the check there makes, with its shop id
  uint32_t keeper;   // 0: a counter without a keeper's greeting
  const char* plate;
  const char* figure;  // the keeper's model, which the greeting's actor copies
};

const Counter Counters[] = {
    {field_steps::TownMap, 114, "barn", 0, "", ""},
    {field_steps::TownMap, 110, "shop 1", 50001, "武器マニアのロジーニ", "npc02.tob"},
    {field_steps::TownMap, 111, "shop 2", 50003, "商売上手のレナ", "npc03.tob"},
    {field_steps::TownMap, 113, "build-up 1", 50002, "研究熱心なルオ", "npc06.tob"},
    {Forge, 110, "blacksmith", 50001, "仕事人ベルロス", "npc04.tob"},
    {Forge, 112, "shop 3", 50003, "世渡り上手なベッチ", "npc05.tob"},
};

// The menus made, in order: each maker is the game's, noted on its way.
std::vector<std::string> made;
TFacilityMenuFactory game;

void NoteMenus() {
  made.clear();
  game = FacilityMenuFactory;
  FacilityMenuFactory.makeBarnMenu = [] { return made.push_back("barn"), game.makeBarnMenu(); };
  FacilityMenuFactory.makeBlackSmithMenu = [] { return made.push_back("blacksmith"), game.makeBlackSmithMenu(); };
  FacilityMenuFactory.makeShopMenu = [](uint32_t id) {
    return made.push_back("shop " + std::to_string(id)), game.makeShopMenu(id);
  };
  FacilityMenuFactory.makeBuildUpMenu = [](uint32_t id) {
    return made.push_back("build-up " + std::to_string(id)), game.makeBuildUpMenu(id);
  };
}

// The model file an actor's main mesh was loaded from: its name is
// "SetTob:<part>:<file>:<texture>".
std::string ModelOf(const TEventActor& actor) {
  if (actor.GetMainMesh() == nullptr) return "";
  const std::string& name = actor.GetMainMesh()->name;
  const size_t file = name.find(':', name.find(':') + 1) + 1;
  return name.substr(file, name.find(':', file) - file);
}

void PrintTo(const Counter& c, std::ostream* out) { *out << c.map << " " << c.counter; }

class CounterRoad : public ::testing::TestWithParam<Counter> {
 protected:
  void TearDown() override { FacilityMenuFactory = game; }
};

TEST_P(CounterRoad, TheCheckInFrontOfACounterOpensItsServiceGreetedByItsOwnKeeper) {
  const Counter& c = GetParam();
  HeadlessGame headless;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(headless, SceneTown, c.map), nullptr) << headless.Log();
  facility_road::Play(headless, 200, [] { return GetEventManager()->IsBusy(); });
  TEventManager& events = *GetEventManager();
  ASSERT_TRUE(events.HasEventObject(c.counter)) << c.map << " " << c.counter;
  const D3DXVECTOR3 at = events.GetEventObject(c.counter)->GetFrame()->GetPosition();
  const D3DXVECTOR3 front(at.x, at.y, at.z - 1.0f);  // every counter faces -z
  if (c.keeper != 0) {
    ASSERT_TRUE(events.HasEventObject(c.keeper));
    TEventObject& keeper = *events.GetEventObject(c.keeper);
    const D3DXVECTOR3 stands = keeper.GetFrame()->GetPosition();
    EXPECT_GT(stands.z, at.z + 0.5f) << "behind the counter";
    EXPECT_NEAR(stands.x, at.x, 0.5f);
    ASSERT_TRUE(keeper.HasCharacter());
    EXPECT_LT(keeper.GetCharacter()->GetDirection().z, -0.9f) << "facing the counter's front";
  }
  NoteMenus();
  events.GetHero()->SetPosition(front);
  headless.Step(2);
  headless.ScriptButtons({facility_road::Check, 0});
  headless.Step(2);
  ASSERT_TRUE(events.IsEventRunning()) << "the check in front of the counter started its event";
  EXPECT_EQ(made, std::vector<std::string>{c.menu});

  // The greeting: the hero's actor and the keeper's, the keeper's plate.
  std::set<std::string> actors;
  std::string plate;
  for (int frame = 0; frame < 120; ++frame) {
    for (const auto& actor : events.GetActors()) {
      if (actor->GetSide() == TEventActor::RightSide) actors.insert(ModelOf(*actor));
    }
    if (!GetMessageWindow()->speakerName.empty()) plate = GetMessageWindow()->speakerName;
    headless.Step();
  }
  if (c.keeper == 0) {
    EXPECT_TRUE(actors.empty()) << "no greeting";
  } else {
    EXPECT_EQ(actors, std::set<std::string>{c.figure});
    EXPECT_EQ(plate, c.plate);
  }
}

INSTANTIATE_TEST_SUITE_P(Towns, CounterRoad, ::testing::ValuesIn(Counters));

}  // namespace
