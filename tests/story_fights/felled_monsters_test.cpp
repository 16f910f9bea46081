// Each monster kind the old well's two floors make, felled there by the plain
// player in the game's own fight, dies in the frame its hit points run out:
// the monster book counts it in that frame, and its body's fall and fade are
// over within a few seconds of the game's frames, when the hero gains its
// experience. The book keeps the defeats through a save and the load that
// follows, and its screen, opened at the loaded town's stand, lists each kind
// by its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/charstate/TCharState.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEnemyBookLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"
#include "fight_play.h"
#include "field_steps.h"
#include "pop_point_rules.h"
#include "road_hero.h"
#include "tower_maps.h"

namespace {

using vorn_test::HeadlessGame;

// From the frame its hit points run out to the frame it leaves the field:
// the fall, the last pose held while the body fades, four seconds at most.
constexpr int MostFadeFrames = 160;
constexpr int MostFightFrames = 12000;
constexpr uint32_t Seed = 5;
constexpr const char* LoadedTown = "hus00f_07_00.bmap";
constexpr uint32_t BookStand = 106;
constexpr uint32_t Right = 0x8, Check = 0x80;

// One field enemy as the frames saw it.
struct Felled {
  uint32_t monster = 0;
  int zeroAt = -1, diedAt = -1, goneAt = -1;  // frames: no hit points, the death state, off the field
  int booked = 0;                             // the book's count rose by this in the frame it died
  uint32_t gained = 0;                        // the experience the hero gained in the frame it left
};

// Watches every field enemy frame by frame; the hero's hit points are kept
// up, as the fight is played for the monster's death, not for his.
class DeathWatch {
 public:
  void operator()() {
    ++frame;
    const uint32_t exp = GetStatusManager()->GetHeroStatus()->GetExp();
    std::set<uint32_t> seen;
    if (TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies()) {
      for (const auto& [id, enemy] : *enemies) {
        const TEnemyStatus* status = tower::StatusOf(enemy.get());
        if (status == nullptr) continue;
        Felled& one = felled[id];
        one.monster = status->MonsterId;
        seen.insert(id);
        if (status->Hp <= 0 && one.zeroAt < 0) one.zeroAt = frame;
        if (one.diedAt < 0 && dynamic_cast<const TEnemyDeathState*>(enemy->GetState().get()) != nullptr) {
          one.diedAt = frame;
          one.booked = tower::Defeats(one.monster) - Booked(one.monster);
        }
      }
    }
    for (auto& [id, one] : felled) {
      if (one.goneAt < 0 && one.zeroAt >= 0 && seen.count(id) == 0) {
        one.goneAt = frame;
        one.gained = exp - lastExp;
      }
    }
    for (const auto& [id, one] : felled) books[one.monster] = tower::Defeats(one.monster);
    lastExp = exp;
    THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
    hero.SetHp(hero.GetMaxHp());
  }

  // Some enemy with no hit points is still on the field.
  bool Fading() const {
    for (const auto& [id, one] : felled) {
      if (one.zeroAt >= 0 && one.goneAt < 0) return true;
    }
    return false;
  }

  std::map<uint32_t, Felled> felled;  // by character id

 private:
  int Booked(uint32_t monster) const {
    const auto found = books.find(monster);
    return found != books.end() ? found->second : tower::Defeats(monster);
  }

  int frame = 0;
  uint32_t lastExp = GetStatusManager()->GetHeroStatus()->GetExp();
  std::map<uint32_t, int> books;  // the book's counts the frame before
};

struct Kind {
  const char* floor;
  uint32_t monster;
  uint16_t level;  // the highest the floor's rules make it at
};

// The kinds each floor's pop points make.
std::vector<Kind> WellKinds(HeadlessGame& game) {
  std::vector<Kind> kinds;
  for (const char* floor : {tower::WellFirstFloor, tower::WellSecondFloor}) {
    if (!tower::Enter(game, SceneDungeon, floor)) return {};
    std::map<uint32_t, uint16_t> levels;
    for (const auto& [placement, rule] : field_steps::PopPointRules()) {
      for (const uint32_t monster : rule->monsterIds) {
        if (monster != 0) levels[monster] = std::max(levels[monster], rule->levelMax);
      }
    }
    for (const auto& [monster, level] : levels) kinds.push_back({floor, monster, level});
  }
  return kinds;
}

// Each kind met on its floor and felled, the frames played on until every
// body has left the field.
std::vector<Felled> FellEachKind(HeadlessGame& game, const std::vector<Kind>& kinds) {
  std::vector<Felled> all;
  for (const Kind& kind : kinds) {
    DeathWatch watch;
    const tower::FightOutcome outcome = tower::MeetOnFloor(game, kind.floor, kind.monster, kind.level, Seed,
                                                           MostFightFrames, tower::EveryFrame, std::ref(watch));
    EXPECT_TRUE(outcome.won) << kind.floor << ": monster " << kind.monster << " not felled";
    game.HoldButtons(0);
    for (int frame = 0; frame <= MostFadeFrames && watch.Fading(); ++frame) {
      game.Step(1);
      watch();
    }
    bool metTheKind = false;
    for (const auto& [id, one] : watch.felled) {
      metTheKind = metTheKind || (one.monster == kind.monster && one.zeroAt >= 0);
      if (one.zeroAt >= 0) all.push_back(one);
    }
    EXPECT_TRUE(metTheKind) << kind.floor << ": monster " << kind.monster;
  }
  return all;
}

TEST(FelledMonsters, EachKindOfTheWellDiesAndIsBookedWhenItsHitPointsRunOutAndGivesItsExperienceSoonAfter) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  const std::vector<Kind> kinds = WellKinds(game);
  ASSERT_GE(kinds.size(), 3u) << "the slimes, the golems and the wyverns";
  for (const Felled& one : FellEachKind(game, kinds)) {
    SCOPED_TRACE("monster " + std::to_string(one.monster));
    EXPECT_EQ(one.diedAt, one.zeroAt) << "the death state begins in the frame its hit points run out";
    EXPECT_EQ(one.booked, 1) << "the book counts it in that frame";
    ASSERT_GE(one.goneAt, 0) << "still on the field " << MostFadeFrames << " frames after its hit points ran out";
    EXPECT_LE(one.goneAt - one.zeroAt, MostFadeFrames);
    EXPECT_GT(one.gained, 0u) << "the hero gains its experience as its body leaves";
  }
  EXPECT_EQ(game.Close(), 0);
}

// The rows the book's screen lists in each of its categories, turned through
// with the pad's right as a player does.
std::vector<std::string> BookRows(HeadlessGame& game) {
  const auto settle = [&] {
    for (int i = 0; i < 200; ++i) {
      const TEnemyBookLoop* book = game.FrontLoop<TEnemyBookLoop>();
      if (book == nullptr || (book->GetState() == &TEnemyBookLoop::UpdateList && book->IsIdle())) break;
      game.Step(1);
    }
    game.Step(1);
  };
  std::vector<std::string> rows;
  settle();
  for (int category = 0; category < 3; ++category) {
    for (const TMenuText& row : *GetInterfaceManager()->GetTextList("bugitem")) rows.push_back(row.text);
    game.ScriptButtons({Right, 0});
    game.Step(2);
    settle();
  }
  return rows;
}

TEST(FelledMonsters, TheBookKeepsTheWellsDefeatsThroughASaveAndALoadAndListsEachKindByName) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  const std::vector<Kind> kinds = WellKinds(game);
  ASSERT_FALSE(kinds.empty());
  std::map<uint32_t, int> before;
  for (const Kind& kind : kinds) before[kind.monster] = tower::Defeats(kind.monster);
  std::map<uint32_t, int> counted;
  for (const Felled& one : FellEachKind(game, kinds)) ++counted[one.monster];

  // Saved, then loaded into the loaded game's town as the title's load does.
  SaveGame();
  ASSERT_TRUE(LoadGame()) << game.Log();
  field_steps::Request(game, SceneTown, LoadedTown, 1);
  game.Step(2);
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
  for (const auto& [monster, count] : before) {
    EXPECT_EQ(tower::Defeats(monster), count + counted[monster]) << "monster " << monster << "'s defeats";
  }

  // The stand's check button a step before it.
  for (int i = 0; i < 200 && GetEventManager()->IsBusy(); ++i) game.Step(1);
  const D3DXVECTOR3 stand = GetEventManager()->GetEventObject(BookStand)->GetFrame()->GetPosition();
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({stand.x, stand.y, stand.z - 1.0f});
  game.Step(2);
  game.ScriptButtons({Check, 0});
  for (int i = 0; i < 200 && game.FrontLoop<TEnemyBookLoop>() == nullptr; ++i) game.Step(1);
  ASSERT_NE(game.FrontLoop<TEnemyBookLoop>(), nullptr) << "the book";
  const std::vector<std::string> rows = BookRows(game);
  for (const auto& [monster, count] : counted) {
    const TMonsterData& data = *GetStatusManager()->GetMonsterData(monster);
    char number[8];
    std::snprintf(number, sizeof number, "%03u ", data.BookNumber);
    bool named = false;
    for (const std::string& row : rows) named = named || row.rfind(number + data.Name, 0) == 0;
    EXPECT_TRUE(named) << "monster " << monster << " listed as " << number << "and its name";
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
