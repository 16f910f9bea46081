// The tower's scripted fights are fair to the hero the road brings there: a
// new game's, who has fought through the old well's two floors once (level 3
// then), wins each fight in most of ten seeded tries, played out on its map by
// a plain player against the enemies' own AI and the game's own rolls, and
// is hurt on the way in some of them. Where the leader fights beside his men
// the player wins both going at the nearest enemy and taking on the men first,
// and is hurt in some tries of each way. Four in five of his swings there
// strike an enemy.
// Each of those plays is made twice: by a player who looks at the field every
// frame and by one who looks only every quarter second, as a person does.
// The sample save's hero, taken to the tower, is as strong as the road's
// there and wins the thieves' ambush in most tries too; his sword, repaired,
// keeps half its durability through the ambush and the Guardian, and the
// foes who fall there give him their experience.
// Swings from in front of the Guardian strike four in five, one at a time or
// tapped as a person taps, running on into the attack chain.
// On each floor of the well every monster its pop points make, at the
// highest level their rules give, is fair for the hero the floor before
// leaves: a new game's on the first floor, the first floor's walk on the
// second; the same player wins most tries against it.
// A new hero of level 1 loses the Guardian's fight in many tries.
// The hero comes to each fight with his hit points full. Before the band
// leader and the demon he has felled the Guardian too; the thieves and the
// band leader's men give nothing the road is sure of (their fights end at
// their leader's fifth, whoever else fell).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "fight_play.h"
#include "pop_point_rules.h"
#include "road_hero.h"
#include "sample_world/sample_game_writer.h"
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
  int swings = 0, strikes = 0;  // over all the tries
  std::string figures;
};

// The hero brought to a fight on a started game, and the fight played.
using Bring = std::function<bool(HeadlessGame&)>;
using Fight = std::function<tower::FightOutcome(HeadlessGame&, uint32_t seed)>;

const char* Looks(int lookEvery) { return lookEvery == tower::EveryFrame ? "" : ", looking every quarter second"; }

// Ten seeded tries of the fight, each on a game of its own.
Tally Play(const std::string& what, const HeadlessGame::Options& options, const Bring& bring, const Fight& fight) {
  Tally tally;
  uint32_t hpLeft = 0, maxHp = 0;
  int frames = 0;
  for (uint32_t seed = FirstSeed; seed < FirstSeed + Tries; ++seed) {
    HeadlessGame game(options);
    EXPECT_TRUE(bring(game)) << game.Log();
    const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
    maxHp = hero.GetMaxHp();
    tally.level = hero.GetLevel();
    const tower::FightOutcome outcome = fight(game, seed);
    if (outcome.won) {
      ++tally.wins;
      hpLeft += outcome.heroHp;
      frames += outcome.frames;
    }
    if (outcome.hurt) ++tally.hurt;
    tally.swings += outcome.swings;
    tally.strikes += outcome.strikes;
    EXPECT_EQ(game.Close(), 0);
  }
  const auto average = [&](uint32_t sum) { return std::to_string(tally.wins != 0 ? sum / tally.wins : 0); };
  tally.figures = what + ": level " + std::to_string(tally.level) + ", " + std::to_string(tally.wins) + " of " +
                  std::to_string(Tries) + " won, hurt in " + std::to_string(tally.hurt) + ", " + average(hpLeft) +
                  " of " + std::to_string(maxHp) + " hit points left and " +
                  average(static_cast<uint32_t>(frames)) + " frames on average in a win, " +
                  std::to_string(tally.strikes) + " of " + std::to_string(tally.swings) + " swings struck";
  std::cout << tally.figures << "\n";
  return tally;
}

// A new game whose hero has gained the defeats first.
Bring NewHeroAfter(const std::vector<tower::Defeat>& before) {
  return [before](HeadlessGame& game) {
    if (!tower::NewGame(game)) return false;
    tower::GainFrom(before);
    return true;
  };
}

// The tries of a tower fight by the new game's hero after the defeats.
Tally Play(const FightCase& fight, Aim aim, const std::vector<tower::Defeat>& before,
           int lookEvery = tower::EveryFrame) {
  const std::string what =
      std::string(fight.name) + (aim == Aim::Nearest ? ", at the nearest" : ", the leader last") + Looks(lookEvery);
  return Play(what, {}, NewHeroAfter(before), [&](HeadlessGame& game, uint32_t seed) {
    return tower::FightOut(game, fight.map, seed, MostFrames, aim, lookEvery);
  });
}

class FairFight : public testing::TestWithParam<FightCase> {};

TEST_P(FairFight, TheRoadsHeroWinsMostTriesIsHurtInSomeAndStrikesWithFourInFiveSwings) {
  const FightCase& fight = GetParam();
  std::vector<tower::Defeat> road = TheWell();
  ASSERT_FALSE(road.empty());
  road.insert(road.end(), fight.onTheWay.begin(), fight.onTheWay.end());
  for (const Aim aim : fight.aims) {
    for (const int lookEvery : {tower::EveryFrame, tower::QuarterSecond}) {
      const Tally tally = Play(fight, aim, road, lookEvery);
      EXPECT_EQ(tally.level, fight.heroLevel);
      EXPECT_GE(tally.wins, LeastWins) << tally.figures;
      // Each way on its own: one that hurts him often must not cover another
      // that never does.
      EXPECT_GE(tally.hurt, LeastHurt) << tally.figures << ": a fight, not a walkover";
      // He swings at the one he faces: not at thin air while the game turns
      // his swing to a body fading before him.
      EXPECT_GE(tally.strikes * 5, tally.swings * 4) << tally.figures;
    }
  }
}

// The sample save's game loaded as the title's load does, and the tower's
// gate to the thieves open.
HeadlessGame::Options WithTheSampleSave() {
  const std::filesystem::path save =
      vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");
  return {[save](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "save");
    std::filesystem::copy_file(save, folder / "save" / "save00.dat");
  }};
}

bool LoadTheSampleSave(HeadlessGame& game) {
  if (!game.Start()) return false;
  game.Step(1);
  if (!LoadGame()) return false;
  GetEventManager()->SetGlobalFlag(tower::AmbushGate, 1);
  return true;
}

// What the hero fights with: his level, his attack and defence as his
// status sums them (the worn weapon, ring and armour in them) and his hit
// points.
struct Strength {
  uint32_t level = 0, maxHp = 0;
  int attack = 0, defence = 0;
  uint32_t weapon = 0, ring = 0;  // the worn ones' item ids
};

uint32_t Worn(uint32_t kind) {
  const auto item = GetItemManager()->GetEquipped(kind, 0);
  return item ? item->itemId : 0;
}

Strength StrengthNow() {
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  return {hero.GetLevel(),          hero.GetMaxHp(),        hero.GetPhysicalAttack(),
          hero.GetPhysicalDefense(), Worn(TItem::KindWeapon), Worn(TItem::KindRing)};
}

std::ostream& operator<<(std::ostream& out, const Strength& s) {
  return out << "level " << s.level << ", attack " << s.attack << ", defence " << s.defence << ", " << s.maxHp
             << " hit points, weapon " << s.weapon << ", ring " << s.ring;
}

TEST(FairFights, TheSampleSavesHeroIsAsStrongAsTheRoadsAtTheTowerAndWinsTheAmbush) {
  const std::vector<tower::Defeat> road = TheWell();
  ASSERT_FALSE(road.empty());
  Strength roads, saved;
  {
    HeadlessGame game;
    ASSERT_TRUE(NewHeroAfter(road)(game)) << game.Log();
    roads = StrengthNow();
    EXPECT_EQ(game.Close(), 0);
  }
  {
    HeadlessGame game(WithTheSampleSave());
    ASSERT_TRUE(LoadTheSampleSave(game)) << game.Log();
    saved = StrengthNow();
    EXPECT_EQ(game.Close(), 0);
  }
  std::cout << "the road's hero: " << roads << "; the sample save's: " << saved << "\n";
  EXPECT_GE(saved.level, roads.level) << saved;
  EXPECT_GE(saved.attack, roads.attack) << saved;
  EXPECT_GE(saved.defence, roads.defence) << saved;
  EXPECT_NE(saved.weapon, 0u) << "a weapon worn";
  EXPECT_NE(saved.ring, 0u) << "a ring worn";
  const FightCase& thieves = Fights[0];
  for (const Aim aim : thieves.aims) {
    for (const int lookEvery : {tower::EveryFrame, tower::QuarterSecond}) {
      const std::string what = std::string("the sample save's hero, ") + thieves.name +
                               (aim == Aim::Nearest ? ", at the nearest" : ", the leader last") + Looks(lookEvery);
      const Tally tally = Play(what, WithTheSampleSave(), LoadTheSampleSave, [&](HeadlessGame& game, uint32_t seed) {
        return tower::FightOut(game, thieves.map, seed, MostFrames, aim, lookEvery);
      });
      EXPECT_GE(tally.wins, LeastWins) << tally.figures;
    }
  }
}

// The field enemies fading after their fall, their experience still to come.
size_t FadingEnemies() {
  size_t fading = 0;
  if (const TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies()) {
    for (const auto& [id, enemy] : *enemies) {
      if (dynamic_cast<const TEnemyDeathState*>(enemy->GetState().get()) != nullptr) ++fading;
    }
  }
  return fading;
}

// The sample save's hero taken up the tower as a player takes him, in one
// game: the thieves' ambush, then at once the Guardian, his hit points full
// before each. The sword he wears comes repaired, and the wear of both fights
// (two a swing, the guards' cost) leaves it half its durability or more, so
// that it strikes at full force to the end; the foes who fall give him their
// experience once their bodies have faded: the thieves felled on the way in
// the ambush (their leader, beaten down to a fifth, ends it and gives none),
// and the Guardian, which dies when its hit points run out and fades within
// the fight's last 80 frames. Played by the perfect player and by the one who
// looks every quarter second.
TEST(FairFights, TheSampleSavesHeroKeepsHalfHisSwordThroughTheAmbushAndTheGuardianAndGainsTheirExperience) {
  const FightCase& thieves = Fights[0];
  const FightCase& guardian = Fights[1];
  for (const int lookEvery : {tower::EveryFrame, tower::QuarterSecond}) {
    uint32_t wins = 0;
    for (uint32_t seed = FirstSeed; seed < FirstSeed + Tries; ++seed) {
      HeadlessGame game(WithTheSampleSave());
      ASSERT_TRUE(LoadTheSampleSave(game)) << game.Log();
      const auto sword = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
      ASSERT_TRUE(sword);
      const uint32_t full = sword->GetMaxDurability();
      EXPECT_EQ(sword->GetDurability(), full) << "the sample save's sword comes repaired";
      THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
      std::string road = std::string("the sample save's hero") + Looks(lookEvery) + ", seed " + std::to_string(seed) +
                         ": sword " + std::to_string(full) + ", experience " + std::to_string(hero.GetExp());
      bool won = true;
      for (const FightCase* fight : {&thieves, &guardian}) {
        hero.SetHp(hero.GetMaxHp());
        const uint32_t before = hero.GetExp();
        const uint32_t foe = fight == &thieves ? tower::Thief : tower::Guardian;
        const uint16_t booked = tower::Defeats(foe);
        const tower::FightOutcome outcome = tower::FightOut(game, fight->map, seed, MostFrames, Aim::Nearest, lookEvery);
        // The book counts a foe when he falls; his experience comes once his
        // body has faded. The ambush's script books one thief of its own.
        const int fell = tower::Defeats(foe) - booked - (fight == &thieves ? 1 : 0);
        const int faded = fell - static_cast<int>(FadingEnemies());
        road += std::string(", after the ") + fight->name + (outcome.won ? " (won) sword " : " (lost) sword ") +
                std::to_string(sword->GetDurability()) + ", experience " + std::to_string(hero.GetExp()) + ", " +
                std::to_string(outcome.strikes) + " of " + std::to_string(outcome.swings) + " swings struck, " +
                std::to_string(fell) + " fell, " + std::to_string(faded) + " faded";
        won = won && outcome.won;
        if (!outcome.won) break;
        EXPECT_GE(sword->GetDurability() * 2, full) << road;
        EXPECT_EQ(hero.GetExp() > before, faded > 0) << road << ": the experience of the foes felled";
        if (fight == &guardian) EXPECT_EQ(faded, 1) << road << ": the Guardian dies and fades before the fight ends";
      }
      wins += won ? 1 : 0;
      std::cout << road << "\n";
      EXPECT_EQ(game.Close(), 0);
    }
    EXPECT_GE(wins, LeastWins) << "the sample save's hero" << Looks(lookEvery) << " won both fights in " << wins;
  }
}

// The Guardian struck from in front only: the player walks straight at it
// and swings while he stands within its front (and waits while it faces
// elsewhere: he never steps round it). Four in five of his swings strike,
// whether he swings one at a time or taps the button every quarter second as
// a person does, running on into the chain's next swings; for the road's
// hero and for the sample save's.
TEST(FairFights, SwingsFromInFrontOfTheGuardianStrikeWithFourInFive) {
  const std::vector<tower::Defeat> road = TheWell();
  ASSERT_FALSE(road.empty());
  const FightCase& guardian = Fights[1];
  const struct {
    const char* name;
    tower::Style style;
  } players[] = {{"one swing at a time", {tower::EveryFrame, true, false}},
                 {"tapping every quarter second", {tower::QuarterSecond, true, true}}};
  const struct {
    const char* name;
    HeadlessGame::Options options;
    Bring bring;
  } heroes[] = {{"the road's hero", {}, NewHeroAfter(road)}, {"the sample save's hero", WithTheSampleSave(), LoadTheSampleSave}};
  for (const auto& hero : heroes) {
    for (const auto& player : players) {
      const std::string what = std::string(hero.name) + ", the Guardian from in front, " + player.name;
      const Tally tally = Play(what, hero.options, hero.bring, [&](HeadlessGame& game, uint32_t seed) {
        return tower::FightOut(game, guardian.map, seed, MostFrames, Aim::Nearest, player.style);
      });
      EXPECT_GT(tally.swings, 0) << tally.figures;
      EXPECT_GE(tally.strikes * 5, tally.swings * 4) << tally.figures;
      EXPECT_GE(tally.wins, LeastWins) << tally.figures;
    }
  }
}

// The monsters of a floor's pop points, each at the highest level the rules
// of the points that make it give.
std::map<uint32_t, uint16_t> FloorMonsters(const char* floor) {
  HeadlessGame game;
  std::map<uint32_t, uint16_t> monsters;
  EXPECT_TRUE(tower::NewGame(game)) << game.Log();
  EXPECT_TRUE(tower::Enter(game, SceneDungeon, floor)) << floor;
  for (const auto& [placement, rule] : field_steps::PopPointRules()) {
    for (const uint32_t monster : rule->monsterIds) {
      if (monster != 0) monsters[monster] = std::max(monsters[monster], rule->levelMax);
    }
  }
  EXPECT_EQ(game.Close(), 0);
  return monsters;
}

TEST(FairFights, EveryMonsterOfEachWellFloorIsFairForTheLevelTheFloorBeforeGives) {
  const struct {
    const char* floor;
    const char* before;  // the floor walked first, or none
  } floors[] = {{tower::WellFirstFloor, nullptr}, {tower::WellSecondFloor, tower::WellFirstFloor}};
  for (const auto& row : floors) {
    std::vector<tower::Defeat> before;
    if (row.before != nullptr) {
      HeadlessGame game;
      ASSERT_TRUE(tower::NewGame(game)) << game.Log();
      before = tower::FloorDefeats(game, row.before);
      ASSERT_FALSE(before.empty()) << row.before;
      EXPECT_EQ(game.Close(), 0);
    }
    const std::map<uint32_t, uint16_t> monsters = FloorMonsters(row.floor);
    ASSERT_FALSE(monsters.empty()) << row.floor;
    for (const auto& [monster, level] : monsters) {
      for (const int lookEvery : {tower::EveryFrame, tower::QuarterSecond}) {
        const std::string what = std::string(row.floor) + ", monster " + std::to_string(monster) + " at level " +
                                 std::to_string(level) + Looks(lookEvery);
        const Tally tally = Play(what, {}, NewHeroAfter(before), [&](HeadlessGame& game, uint32_t seed) {
          return tower::MeetOnFloor(game, row.floor, monster, level, seed, MostFrames, lookEvery);
        });
        EXPECT_GE(tally.wins, LeastWins) << tally.figures;
      }
    }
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
