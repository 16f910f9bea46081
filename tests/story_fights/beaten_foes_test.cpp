// The tower's floors walked again after their fights in tk00 on the sample
// game: each fight is played as the story brings the hero to it (its scene
// on its floor, the fight map, the leader beaten, the scene after it on to
// the next map), then the hero comes back to the floor by the way a walk
// back leads him there, and the figures its scene set up are gone: not
// drawn, and no body in his way where they stood.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Global/GameState.h"
#include "Status/TEnemyStatus.h"
#include "field_steps.h"
#include "support/replay/route.h"
#include "tower_maps.h"

namespace {

using vorn_test::HeadlessGame;

struct Floor {
  const char* name;
  const char* floor;
  uint32_t sceneEntry;           // where the story arrives on it
  D3DXVECTOR3 record;            // the scene's record, where the hero walks in
  const char* fight;
  uint32_t leaderPoint;
  const char* after;             // the map the scene after the fight leads to
  uint32_t backEntry;            // where the way back arrives on the floor
  std::vector<std::pair<float, float>> way;  // from there to the foes' hall
  std::vector<uint32_t> foes;    // the scene's figures
};

const Floor Floors[] = {
    {"Thieves", "dun03_00_01.bmap", 0, {33, 0, -78}, "id_02_01.bmap", 101, "dun03_00_02.bmap", 1, {{33, -66}, {33, -70}},
     {50001, 50002, 50003, 50004, 50005}},
    {"Guardian", "dun03_00_02.bmap", 1000, {112, 0, -77}, "id_03_01.bmap", 100, "dun03_02_00.bmap", 1, {}, {50001}},
    {"BandLeader", "dun03_03_00.bmap", 0, {86.7f, 0, -128.5f}, "id_05_01.bmap", 100, "dun03_04_00.bmap", 2,
     {{60, -121}, {71, -122}, {80, -122}}, {50001}},
    {"Demon", "dun03_04_00.bmap", 1000, {63, 0, -47.6f}, "id_06_01.bmap", 100, "id_06_02.bmap", 0, {}, {50001, 50002}},
};

// Played (pages confirmed) until the map's loop runs; false at the cap.
bool PlayUntilOn(HeadlessGame& game, const std::string& map, int cap = 4000) {
  return tower::Play(game, cap, [&](int) { return !tower::On(map); }) < cap;
}

class BeatenFoes : public testing::TestWithParam<Floor> {};

TEST_P(BeatenFoes, AreGoneFromTheirFloorWhenTheHeroWalksItAgainAfterTheFight) {
  const Floor& floor = GetParam();
  HeadlessGame game;
  // The ambush's gate open: its scene starts on arrival.
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, floor.floor, floor.sceneEntry)) << game.Log();
  for (const uint32_t foe : floor.foes) {
    ASSERT_TRUE(GetEventManager()->HasEventObject(foe)) << floor.floor << " has no figure " << foe;
  }
  GetEventManager()->GetHero()->SetPosition(floor.record);
  ASSERT_TRUE(PlayUntilOn(game, floor.fight)) << "the scene leads into its fight\n" << game.Log();
  for (int frame = 0; frame < 60 && tower::EnemyOn(floor.leaderPoint) == nullptr; ++frame) game.Step(1);
  TEnemyStatus* leader = tower::StatusOf(tower::EnemyOn(floor.leaderPoint));
  ASSERT_NE(leader, nullptr) << game.Log();
  leader->Hp = 0;
  ASSERT_TRUE(PlayUntilOn(game, floor.after)) << "the fight's close\n" << game.Log();

  // Back on the floor as the way back brings him, whatever the map he left plays.
  tower::DropEvent();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, floor.floor, floor.backEntry)) << game.Log();
  game.Step(10);
  ASSERT_FALSE(GetEventManager()->IsBusy()) << "no scene starts again";
  // The swing the last page's confirm may have started on arrival played out.
  ASSERT_TRUE(field_steps::StepUntil(game, [] {
    return dynamic_cast<const THeroNeutralState*>(GetEventManager()->GetHero()->GetState().get()) != nullptr;
  }, 400));
  std::vector<D3DXVECTOR3> places;
  for (const uint32_t number : floor.foes) {
    const TEventObject& foe = *GetEventManager()->GetEventObject(number);
    places.push_back(foe.GetFrame()->GetPosition());
    EXPECT_FALSE(foe.IsVisible()) << "figure " << number << " stands on " << floor.floor << " again";
    if (foe.HasCharacter()) {
      EXPECT_EQ(foe.GetCharacter()->GetBodyRank(), TCharacter::RankNone) << "figure " << number << "'s body";
    }
  }
  // He walks to where each stood: nothing there stops him.
  vorn_test::Route route(game, 7);
  if (!floor.way.empty()) route.WalkThrough(floor.way);
  for (size_t n = 0; n < places.size(); ++n) {
    EXPECT_TRUE(route.WalkTo(places[n].x, places[n].z, 0.4f, 1500)) << "to figure " << floor.foes[n] << "'s place";
  }
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tower, BeatenFoes, testing::ValuesIn(Floors),
                         [](const testing::TestParamInfo<Floor>& info) { return std::string(info.param.name); });

}  // namespace
