// The tower's road in tk00 on the sample game, from a new game's second well
// floor: the way on to the tower's first floor and the thieves' ambush, the
// seven thieves, the voice in the dark; the Guardian's scene and its fight;
// the stairs to the band leader, his challenge, his fight beside eight men,
// his plea with item 9501 and its notice, and the fifth floor. Each fight
// is cut short by the leader's hit points set low (or none, the Guardian).
// From the third floor on: the tremor on the way to the stairs, the demon's
// awakening beyond its seal on the fifth floor, its fight, its retreat and
// the dark of the tavern it leads to, where the tavern's own scene begins.
// The first floor's way back down to the old well.
// A road test: it checks that each stop of the way comes in its order (the
// map reached, its arrival's event over, the notices shown, each fight begun
// and won), not how the picture shatters into a fight. It only waits until no
// shatter is held, so a shatter released late (at its loop's end) still
// passes here; FightShatter checks the shatter's place and time in each
// fight, and the fight shatter pictures what a player sees of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Loop/ScreenSmash.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/TEnemyStatus.h"
#include "support/game/requested_sounds.h"
#include "field_steps.h"
#include "support/script/filing_log.h"
#include "tower_maps.h"

namespace {

using tower::On;
using vorn_test::HeadlessGame;

// Played (pages confirmed) until the map's loop runs with its arrival's event
// over, the notices shown on the way kept; false at the cap.
bool PlayOnTo(HeadlessGame& game, const std::string& map, std::set<std::string>& notices, int cap = 3000) {
  // The arrival's own event starts in the map's first frames, once the
  // picture shattered into a fight has run out over it.
  constexpr int Settling = 10;
  int arrived = -1;
  const int frames = tower::Play(game, cap, [&](int frame) {
    const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
    if (banner.IsVisible()) notices.insert(banner.GetCurrentText());
    if (arrived < 0 && On(map) && GetScreenSmash() == nullptr) arrived = frame;
    return !(arrived >= 0 && frame - arrived >= Settling && !GetEventManager()->IsBusy() && FieldStopFlag == 0);
  });
  return frames < cap;
}

void Beat(uint32_t leaderPoint, int32_t hp) {
  TEnemyStatus* leader = tower::StatusOf(tower::EnemyOn(leaderPoint));
  ASSERT_NE(leader, nullptr);
  leader->Hp = hp < 0 ? leader->MaxHp / 10 : hp;
}

void PutHero(const D3DXVECTOR3& position) {
  GetEventManager()->GetHero()->SetPosition(position);
}

TEST(TowerRoad, FromTheWellThroughTheAmbushTheGuardianAndTheBandLeaderToTheFifthFloor) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, "dun01_02_00.bmap"), nullptr) << game.Log();
  const uint16_t thieves = tower::Defeats(tower::Thief), leaders = tower::Defeats(tower::Leader);
  std::set<std::string> notices;

  PutHero({2, 0, -15});  // the well's way on, under its gate
  script_kit::FilingLog ambush;
  ambush.Record();
  ASSERT_TRUE(PlayOnTo(game, "id_02_01.bmap", notices)) << game.Log();
  ambush.Stop();
  EXPECT_EQ(ambush.Count("TSpeakerNameCommand"), 7u) << "the ambush played";
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(tower::AmbushGate), 1);
  EXPECT_EQ(tower::EnemyCount(), 7u) << "seven thieves";
  EXPECT_EQ(MapAllowedFlag, 0);

  Beat(101, -1);
  ASSERT_TRUE(PlayOnTo(game, "id_03_01.bmap", notices)) << "the voice in the dark, then the Guardian's scene\n"
                                                        << game.Log();
  EXPECT_EQ(tower::EnemyCount(), 1u) << "the Guardian alone";
  Beat(100, 0);
  ASSERT_TRUE(PlayOnTo(game, "dun03_02_00.bmap", notices)) << game.Log();
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(3), 1);

  PutHero({90, 0, -120});  // the stairs up
  ASSERT_TRUE(PlayOnTo(game, "dun03_03_00.bmap", notices)) << game.Log();
  PutHero({86.7f, 0, -128.5f});  // the record where ラーショ stops him
  ASSERT_TRUE(PlayOnTo(game, "id_05_01.bmap", notices)) << game.Log();
  EXPECT_EQ(tower::EnemyCount(), 9u) << "the leader and his eight men";
  Beat(100, -1);
  ASSERT_TRUE(PlayOnTo(game, "dun03_04_00.bmap", notices)) << "the plea on its map, then the fifth floor\n"
                                                           << game.Log();
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(5), 1);
  EXPECT_TRUE(GetItemManager()->HasItem(9501));
  bool told = false;
  for (const std::string& notice : notices) told = told || notice.find("塔の見取り図") != std::string::npos;
  EXPECT_TRUE(told) << "the item's notice";
  EXPECT_EQ(tower::Defeats(tower::Thief), thieves + 1);
  EXPECT_EQ(tower::Defeats(tower::Leader), leaders + 1);
  EXPECT_NE(game.FrontLoop<TBattleLoop>(), nullptr);
  game.Step(30);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  EXPECT_EQ(GetInterfaceManager()->statusPanel.y, 0.0f);
  EXPECT_EQ(game.Close(), 0);
}

TEST(TowerRoad, TheFirstFloorsWayBackLeadsDownToTheWellsSecondFloor) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_00_01.bmap")) << game.Log();
  std::set<std::string> notices;
  PutHero({33, 0, -82});  // behind the entry
  ASSERT_TRUE(PlayOnTo(game, "dun01_02_00.bmap", notices)) << "the hero is not shut in the tower\n" << game.Log();
  const D3DXVECTOR3 at = GetEventManager()->GetHero()->GetPosition();
  EXPECT_NEAR(at.x, 2.0f, 1.0f) << "by the stairs up";
  EXPECT_NEAR(at.z, -2.0f, 1.0f);
  EXPECT_EQ(game.Close(), 0);
}

TEST(TowerRoad, FromTheThirdFloorThroughTheTremorTheDemonItsFightAndItsRetreatToTheTavernsDark) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_02_00.bmap", 1000)) << game.Log();
  std::set<std::string> notices;

  PutHero({88.4f, 0, -109.4f});  // on the way to the stairs up
  vorn_test::TakeRequestedSe();
  ASSERT_TRUE(PlayOnTo(game, "dun03_03_00.bmap", notices)) << "the tremor, then the floor above\n" << game.Log();
  std::vector<uint32_t> sounds = vorn_test::TakeRequestedSe();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 32u), 5) << "a rumble, then four under the long quake";
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(4), 1) << "the tavern hears of the earthquake";
  EXPECT_FALSE(GetEventManager()->IsEventCameraActive());
  EXPECT_EQ(GetInterfaceManager()->statusPanel.y, 0.0f);

  // As the band leader's plea leaves the hero on the fifth floor.
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_04_00.bmap", 1000)) << game.Log();
  PutHero({63, 0, -47.6f});  // the record before the seal
  ASSERT_TRUE(PlayOnTo(game, "id_06_01.bmap", notices)) << "the demon wakes, then its fight\n" << game.Log();
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(6), 1);
  ASSERT_EQ(tower::EnemyCount(), 1u) << "the demon alone";
  const TEnemyStatus* demon = tower::StatusOf(tower::EnemyOn(100));
  ASSERT_NE(demon, nullptr);
  EXPECT_EQ(demon->MonsterId, tower::Demon);
  EXPECT_EQ(demon->Level, 9u);
  EXPECT_EQ(MapAllowedFlag, 0);
  EXPECT_EQ(ReturnItemFlag, 0);

  Beat(100, 0);
  vorn_test::TakeRequestedSe();
  // The after-fight dark, the retreat on its own map, then the tavern, whose
  // own scene starts on arrival out of the dark the retreat left.
  bool retreated = false;
  const int frames = tower::Play(game, 3000, [&](int) {
    retreated = retreated || On("id_06_02.bmap");
    return !On("id_07.bmap");
  });
  ASSERT_LT(frames, 3000) << game.Log();
  EXPECT_TRUE(retreated);
  sounds = vorn_test::TakeRequestedSe();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 32u), 10) << "ten shakes";
  EXPECT_NE(game.FrontLoop<TTownLoop>(), nullptr);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f) << "the tavern reached covered";
  EXPECT_EQ(GetInterfaceManager()->statusPanel.y, -128.0f);
  game.Step(2);
  EXPECT_TRUE(GetEventManager()->IsBusy()) << "the tavern's scene has begun";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
