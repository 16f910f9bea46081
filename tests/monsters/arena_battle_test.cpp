// The fight in the sample arena through the real dungeon loop: a new game's
// hero (weapon and ring worn) enters arena.bmap, the field's spawner puts the
// sample's slime (class 0) and golem (no flinch; made a monster of class 1
// for this fight, as the story's foes whose scripts end their fights are) before it, and
// arena.pad plays the pad for 1,200 frames from a fixed seed. The slime dies,
// fades, drops its item, gives its experience and is counted in the book; the
// golem is left at 0 hit points and stays. The event trace (states with their
// motion, contacts, hit points, effects, sounds, drops, experience, book)
// equals the stored one, and a second run gives the same trace.
//
// VORN_UPDATE_GOLDEN=1 stores this run's trace instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/TStatusManager.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"
#include "support/golden_text.h"
#include "support/replay/replay.h"

namespace {

using vorn_test::EventTrace;
using vorn_test::HeadlessGame;
using vorn_test::PadScript;
using vorn_test::Replay;

constexpr const char* ArenaMap = "arena.bmap";
constexpr uint32_t OrdinaryKind = 1;
constexpr uint32_t StayingKind = 2;
constexpr uint16_t MonsterLevel = 2;
// A seed under which the slime's drop (a 30 % chance) falls when it vanishes.
constexpr uint32_t ArenaSeed = 3;
// The arena is built on the script's first frames; the monsters come then.
constexpr uint64_t SpawnFrame = 2;

struct Outcome {
  std::vector<std::string> trace;
  bool ordinaryLeft = false;
  bool stayingStands = false;
  int32_t stayingHp = -1;
  uint16_t ordinaryDefeats = 0;
  uint16_t stayingDefeats = 0;
  size_t drops = 0;
};

uint32_t Spawn(uint32_t kind, const D3DXVECTOR3& at) {
  const D3DXVECTOR3 facing(0.0f, 0.0f, 1.0f);
  return GetFieldManager()->GetObjectManager()->SpawnEnemyInArea(kind, MonsterLevel, at, at, facing, nullptr);
}

uint16_t Defeats(uint32_t kind) {
  const TEnemyBookEntry* entry =
      GetEnemyBookManager()->GetEntry(GetStatusManager()->GetMonsterData(kind)->BookNumber);
  return entry != nullptr ? entry->GetDefeatCount() : 0;
}

Outcome Fight() {
  Outcome outcome;
  HeadlessGame game;
  EventTrace trace(EventTrace::Options{true, true, true});
  EXPECT_TRUE(game.Start());
  // Seeded before the new game: its starting items are rolled from the generator.
  Replay replay(game, PadScript::Load(std::string(MONSTERS_DIR) + "/arena.pad"), trace, ArenaSeed);
  EXPECT_NE(field_steps::IntoTheTownFromTheTitle(game), nullptr) << game.Log();
  game.Step(40);
  field_steps::WearWeaponAndRing();
  field_steps::Request(game, 0, ArenaMap);
  EXPECT_TRUE(replay.RunTo(SpawnFrame));
  EXPECT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
  if (game.FrontLoop<TBattleLoop>() == nullptr) return outcome;
  GetStatusManager()->GetMonsterData(StayingKind)->MonsterClass = 1;
  const uint32_t ordinary = Spawn(OrdinaryKind, {-0.6f, 0.0f, 3.2f});
  const uint32_t staying = Spawn(StayingKind, {0.9f, 0.0f, 3.2f});
  EXPECT_TRUE(replay.RunToEnd());
  outcome.trace = trace.Lines();
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  outcome.ordinaryLeft = objects->GetCharacters().count(ordinary) == 0;
  outcome.stayingStands = objects->GetCharacters().count(staying) != 0;
  if (GetStatusManager()->HasEnemyStatus(staying)) outcome.stayingHp = GetStatusManager()->GetEnemyStatus(staying)->Hp;
  outcome.ordinaryDefeats = Defeats(OrdinaryKind);
  outcome.stayingDefeats = Defeats(StayingKind);
  outcome.drops = objects->GetDroppedItems().size();
  EXPECT_EQ(game.Close(), 0);
  return outcome;
}

TEST(ArenaBattle, TheFightFollowsItsStoredTraceAndRepeatsIt) {
  const Outcome first = Fight();
  EXPECT_TRUE(first.ordinaryLeft) << "the slime died and left";
  EXPECT_TRUE(first.stayingStands) << "the class-1 golem stays";
  EXPECT_EQ(first.stayingHp, 0);
  EXPECT_EQ(first.ordinaryDefeats, 1);
  EXPECT_EQ(first.stayingDefeats, 0) << "a class-1 monster is not beaten";
  EXPECT_EQ(first.drops, 1u) << "the slime's drop";
  EXPECT_TRUE(vorn_test::MatchesGoldenLines(first.trace, std::string(MONSTERS_DIR) + "/golden/arena_battle.txt"));
  const Outcome second = Fight();
  EXPECT_TRUE(vorn_test::MatchesGoldenLines(second.trace, std::string(MONSTERS_DIR) + "/golden/arena_battle.txt"))
      << "a second run gives the same trace";
}

}  // namespace
