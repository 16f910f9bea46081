// The main road of a new game replayed from road.pad through the headless
// game: the title's new game and the opening, the town, the way down into the
// dungeon, a fight with a slime until it vanishes with its experience and
// drops its item, which the hero picks up, and the stairs down to the second
// floor, where a slime and a golem appear. The
// event trace shows each step of the road, equals the stored one, and a second
// run gives the same trace.
//
// VORN_UPDATE_GOLDEN=1 stores this run's trace instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Char/TCharacter.h"
#include "Field/TFieldManager.h"
#include "Loop/TFieldLoop.h"
#include "support/game/headless_game.h"
#include "support/golden_text.h"
#include "support/replay/replay.h"

namespace {

using vorn_test::EventTrace;
using vorn_test::HeadlessGame;
using vorn_test::PadScript;
using vorn_test::Replay;

// A seed under which the slime runs at the hero along the north wall and
// drops its item (a 30 % chance) where the hero steps to take it.
constexpr uint32_t RoadSeed = 2;

// VORN_REPLAY_SHOW=1: where the hero and the monsters stand, for the
// authors of the pad script.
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

// Whether a line of the trace ends with the text.
bool Shows(const std::vector<std::string>& trace, const std::string& text) {
  for (const std::string& line : trace) {
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
  }
  return false;
}

std::vector<std::string> PlayRoad() {
  HeadlessGame game;
  EventTrace trace(EventTrace::Options{true, false, false});
  EXPECT_TRUE(game.Start());
  const PadScript pad = PadScript::Load(std::string(REPLAY_DIR) + "/road.pad");
  Replay replay(game, pad, trace, RoadSeed);
  for (uint64_t frame = 0; frame < pad.Length(); ++frame) {
    EXPECT_TRUE(replay.RunTo(frame + 1)) << "the game stopped at frame " << frame;
    Show(game, frame);
  }
  EXPECT_EQ(game.Close(), 0);
  return trace.Lines();
}

TEST(RoadReplay, TheRoadFollowsItsStoredTraceAndRepeatsIt) {
  const std::vector<std::string> first = PlayRoad();
  for (const char* step : {"loop TTownLoop", "map id_00.bmap", "map dun01_01_00.bmap", "m1#1 appears",
                           "m1#1 TEnemyDashState m1", "m1#1>hero row 69377", "hero>m1#1 row 5889",
                           "m1#1 TEnemyDeathState m16", "book 1 defeats 1", "m1#1 gone", "drop 1001", "level 2",
                           "pickup 1001", "bag + 1001", "map dun01_02_00.bmap", "m1#2 appears", "m2#3 appears"}) {
    EXPECT_TRUE(Shows(first, step)) << step;
  }
  EXPECT_TRUE(vorn_test::MatchesGoldenLines(first, std::string(REPLAY_DIR) + "/golden/road.txt"));
  EXPECT_EQ(PlayRoad(), first) << "a second run gives the same trace";
}

}  // namespace
