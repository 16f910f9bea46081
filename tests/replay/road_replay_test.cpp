// The main road of a new game replayed from road.pad (written by road_route)
// through the headless game: the title's new game and the opening, the town,
// the way down into the dungeon, a slime that runs at the hero and is killed,
// vanishes with its experience and drops its item, which the hero picks up,
// the treasure box opened, the way up into the town, the inn's rest, the save
// point's save, the pause menu's return to the title and the title's load of
// that save. The event trace shows each step of the road in order and equals
// the stored one, the save's contents (as the game decodes them: the file's
// wrapping key comes from the clock) equal the stored ones and its load
// restores the rested hero, and a second run gives the same trace and the
// same save.
//
// VORN_UPDATE_GOLDEN=1 stores this run's trace and save instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Char/TCharacter.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Item/TItem.h"
#include "Loop/TFieldLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/TStatusManager.h"
#include "support/game/headless_game.h"
#include "support/golden_text.h"
#include "support/replay/replay.h"
#include "support/replay/replay_checks.h"

namespace {

using vorn_test::EventTrace;
using vorn_test::MissingStep;
using vorn_test::SavedContents;
using vorn_test::HeadlessGame;
using vorn_test::PadScript;
using vorn_test::Replay;

// VORN_REPLAY_SHOW=1: where the hero and the monsters stand, for fitting
// the road's route.
void Show(HeadlessGame& game, uint64_t frame) {
  if (std::getenv("VORN_REPLAY_SHOW") == nullptr || frame % 5 != 0 || game.LoopStack().IsEmpty()) return;
  auto* field = dynamic_cast<TFieldLoop*>(game.LoopStack().Front().get());
  if (field == nullptr || field->GetHeroCharacter() == nullptr) return;
  const D3DXVECTOR3 at = field->GetHeroCharacter()->GetPosition();
  std::printf("%llu: hero at %.2f %.2f %.2f", static_cast<unsigned long long>(frame), at.x, at.y, at.z);
  if (GetFieldManager()->GetEnemies() != nullptr) {
    for (const auto& [id, enemy] : *GetFieldManager()->GetEnemies()) {
      const D3DXVECTOR3 e = enemy->GetPosition();
      std::printf("  enemy %u at %.2f %.2f %.2f m%u f%u", id, e.x, e.y, e.z, enemy->GetMainMesh()->motion,
                  enemy->GetMainMesh()->frame);
    }
  }
  std::printf("\n");
}

struct Road {
  std::vector<std::string> trace;
  std::string save;
};

Road PlayRoad() {
  // Item serial numbers count on across the games of a process; each run
  // starts them where a fresh process does, so the saves can be compared.
  SetItemSerialCounterForTesting(0);
  HeadlessGame game;
  EventTrace trace(EventTrace::Options{true, false, false});
  EXPECT_TRUE(game.Start());
  const PadScript pad = PadScript::Load(std::string(REPLAY_DIR) + "/road.pad");
  EXPECT_TRUE(pad.HasSeed()) << "the road's pad names the seed its route was played under";
  Replay replay(game, pad, trace);
  for (uint64_t frame = 0; frame < pad.Length(); ++frame) {
    EXPECT_TRUE(replay.RunTo(frame + 1)) << "the game stopped at frame " << frame;
    Show(game, frame);
  }
  if (std::getenv("VORN_REPLAY_SHOW") != nullptr) std::printf("%s\n", game.Log().c_str());
  // The load put the rested hero of the save's day into the loaded town.
  EXPECT_NE(game.FrontLoop<TTownLoop>(), nullptr);
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  EXPECT_EQ(hero.GetHp(), hero.GetMaxHp());
  EXPECT_EQ(DayCounter, 1u);
  Road road{trace.Lines(), SavedContents(game.GameFolder() / "save" / "save00.dat")};
  EXPECT_EQ(game.Close(), 0);
  return road;
}

TEST(RoadReplay, TheRoadFollowsItsStoredTraceAndRepeatsIt) {
  const Road first = PlayRoad();
  EXPECT_EQ(MissingStep(first.trace, {"loop TTownLoop", "map id_00.bmap", "map dun01_01_00.bmap", "m1#1 appears",
                                      "m1#1 TEnemyDashState m1", "m1#1>hero row 69377", "hero>m1#1 row 5889",
                                      "m1#1 TEnemyDeathState m16", "book 1 defeats 1", "m1#1 gone", "drop 1001",
                                      "level 2", "pickup 1001", "bag + 1001", "box opened", "map id_00.bmap",
                                      "day 1", "save", "loop TTitleLoop", "map hus00f_07_00.bmap"}),
            "");
  EXPECT_TRUE(vorn_test::MatchesGoldenLines(first.trace, std::string(REPLAY_DIR) + "/golden/road.txt"));
  EXPECT_FALSE(first.save.empty()) << "the save point wrote a save the game reads back";
  EXPECT_TRUE(vorn_test::MatchesGoldenBytes(first.save, std::string(REPLAY_DIR) + "/golden/road_save.bin"));
  const Road second = PlayRoad();
  EXPECT_EQ(second.trace, first.trace) << "a second run gives the same trace";
  EXPECT_TRUE(second.save == first.save) << "a second run saves the same contents";
}

}  // namespace
