// The tower's scripted fights are fair to the hero the road brings there: a
// new game's, who has fought through the old well's two floors once (level 3
// then), wins each fight in most of ten seeded tries, played out on its map by
// a plain player against the enemies' own AI and the game's own rolls, and
// is hurt on the way in some of them. Where the leader fights beside his men
// the player wins both going at the nearest enemy and taking on the men first,
// and is hurt in some tries of each way.
// A new hero of level 1 loses the Guardian's fight in many tries.
// The hero comes to each fight with his hit points full. Before the band
// leader and the demon he has felled the Guardian too; the thieves and the
// band leader's men give nothing the road is sure of (their fights end at
// their leader's fifth, whoever else fell).
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "fight_play.h"
#include "road_hero.h"
#include "tower_maps.h"

namespace {

using tower::Aim;
using vorn_test::HeadlessGame;

constexpr uint32_t WellLevel = 3;
constexpr uint32_t GuardianLevel = 5;
constexpr uint32_t FirstSeed = 1, Tries = 10, LeastWins = 7, LeastHurt = 2;
constexpr uint32_t NewHerosMostGuardianWins = 7;
constexpr int MostFrames = 12000;  // five minutes

struct FightCase {
  const char* name;
  const char* map;
  std::vector<tower::Defeat> onTheWay;  // after the well
  uint32_t heroLevel;                   // the road's there
  std::vector<Aim> aims;
};

std::ostream& operator<<(std::ostream& out, const FightCase& fight) { return out << fight.name; }

const FightCase Fights[] = {
    {"Thieves", "id_02_01.bmap", {}, WellLevel, {Aim::Nearest, Aim::LeaderLast}},
    {"Guardian", "id_03_01.bmap", {}, WellLevel, {Aim::Nearest}},
    {"BandLeader", "id_05_01.bmap", {{tower::Guardian, GuardianLevel}}, 4, {Aim::Nearest, Aim::LeaderLast}},
    {"Demon", "id_06_01.bmap", {{tower::Guardian, GuardianLevel}}, 4, {Aim::Nearest}},
};

std::vector<tower::Defeat> TheWell() {
  HeadlessGame game;
  if (!tower::NewGame(game)) return {};
  std::vector<tower::Defeat> defeats = tower::WellDefeats(game);
  game.Close();
  return defeats;
}

TEST(FairFights, OneWalkThroughTheWellBringsANewHeroToLevelThree) {
  const std::vector<tower::Defeat> well = TheWell();
  ASSERT_FALSE(well.empty());
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  tower::GainFrom(well);
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  EXPECT_EQ(hero.GetLevel(), WellLevel) << hero.GetExp() << " experience points from " << well.size() << " monsters";
  EXPECT_EQ(hero.GetHp(), hero.GetMaxHp());
  EXPECT_EQ(game.Close(), 0);
}

// The outcomes of the tries of one fight, and their figures.
struct Tally {
  uint32_t wins = 0, hurt = 0, level = 0;
  std::string figures;
};

// Ten seeded tries of the fight, each on a new game whose hero has gained
// the defeats first.
Tally Play(const FightCase& fight, Aim aim, const std::vector<tower::Defeat>& before) {
  Tally tally;
  uint32_t hpLeft = 0, maxHp = 0;
  int frames = 0;
  for (uint32_t seed = FirstSeed; seed < FirstSeed + Tries; ++seed) {
    HeadlessGame game;
    EXPECT_TRUE(tower::NewGame(game)) << game.Log();
    tower::GainFrom(before);
    const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
    maxHp = hero.GetMaxHp();
    tally.level = hero.GetLevel();
    const tower::FightOutcome outcome = tower::FightOut(game, fight.map, seed, MostFrames, aim);
    if (outcome.won) {
      ++tally.wins;
      hpLeft += outcome.heroHp;
      frames += outcome.frames;
    }
    if (outcome.heroHp < maxHp) ++tally.hurt;
    EXPECT_EQ(game.Close(), 0);
  }
  const auto average = [&](uint32_t sum) { return std::to_string(tally.wins != 0 ? sum / tally.wins : 0); };
  tally.figures = std::string(fight.name) + (aim == Aim::Nearest ? ", at the nearest" : ", the leader last") +
                  ": level " + std::to_string(tally.level) + ", " + std::to_string(tally.wins) + " of " +
                  std::to_string(Tries) + " won, hurt in " + std::to_string(tally.hurt) + ", " + average(hpLeft) +
                  " of " + std::to_string(maxHp) + " hit points left and " +
                  average(static_cast<uint32_t>(frames)) + " frames on average in a win";
  std::cout << tally.figures << "\n";
  return tally;
}

class FairFight : public testing::TestWithParam<FightCase> {};

TEST_P(FairFight, TheRoadsHeroWinsMostTriesAndIsHurtInSome) {
  const FightCase& fight = GetParam();
  std::vector<tower::Defeat> road = TheWell();
  ASSERT_FALSE(road.empty());
  road.insert(road.end(), fight.onTheWay.begin(), fight.onTheWay.end());
  for (const Aim aim : fight.aims) {
    const Tally tally = Play(fight, aim, road);
    EXPECT_EQ(tally.level, fight.heroLevel);
    EXPECT_GE(tally.wins, LeastWins) << tally.figures;
    // Each way on its own: one that hurts him often must not cover another
    // that never does.
    EXPECT_GE(tally.hurt, LeastHurt) << tally.figures << ": a fight, not a walkover";
  }
}

// Why the README sends a new player down the well first.
TEST(FairFights, ANewHeroOfLevelOneLosesTheGuardiansFightOften) {
  const Tally tally = Play(Fights[1], Aim::Nearest, {});
  EXPECT_LE(tally.wins, NewHerosMostGuardianWins) << tally.figures;
}

// The road's wear on the new game's sword: the walk through the well, on each
// of its floors every monster its pop points hold at once felled by the same
// plain player, and the tower's thieves' and Guardian's fights, played one after
// the other in one game with the durability the one before left, leave it a
// quarter of its durability or more in every try. A lost fight ends the try's
// road: the game is over there, and a player takes it up again from his save.
TEST(FairFights, TheRoadToTheGuardianLeavesTheSwordAQuarterOfItsDurability) {
  for (uint32_t seed = FirstSeed; seed < FirstSeed + Tries; ++seed) {
    HeadlessGame game;
    ASSERT_TRUE(tower::NewGame(game)) << game.Log();
    const auto sword = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
    ASSERT_TRUE(sword);
    const uint32_t full = sword->GetMaxDurability();
    ASSERT_EQ(sword->GetDurability(), full);
    std::string road = "seed " + std::to_string(seed) + ": " + std::to_string(full);
    for (const char* floor : {tower::WellFirstFloor, tower::WellSecondFloor}) {
      const int frames = tower::ClearFloor(game, floor, seed, MostFrames);
      EXPECT_LT(frames, MostFrames) << road << ": the monsters of " << floor << " not all felled";
      road += std::string(", after ") + floor + " " + std::to_string(sword->GetDurability());
    }
    EXPECT_LT(sword->GetDurability(), full) << road << ": the well's fights wore nothing";
    for (const FightCase* fight : {&Fights[0], &Fights[1]}) {
      THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
      hero.SetHp(hero.GetMaxHp());
      const tower::FightOutcome outcome = tower::FightOut(game, fight->map, seed, MostFrames, Aim::Nearest);
      road += std::string(", after the ") + fight->name + (outcome.won ? " (won) " : " (lost) ") +
              std::to_string(sword->GetDurability());
      if (!outcome.won) break;
    }
    std::cout << road << "\n";
    EXPECT_GE(sword->GetDurability() * 4, full) << road;
    EXPECT_EQ(game.Close(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Tower, FairFight, testing::ValuesIn(Fights),
                         [](const testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

}  // namespace
