// The field camera in the extra dungeon's barn room: the hero set down at
// spots across the room, clear of what it draws and of its triggers, and the
// view turned round him with a camera key. In no frame may a wall, a post, a
// hay stack, the chests or the storage keeper's shed (as the room's picture
// and the objects' lines draw them, not as the camera form under test holds
// them) stand between the eye and the hero's body, nor the eye leave the room.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Loop/TTownLoop.h"
#include "drawn_solids.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using drawn_solids::PlacedSolid;
using vorn_test::HeadlessGame;

constexpr const char* BarnRoom = "dun05_ext00.bmap";
constexpr uint32_t Decide = 0x10;
constexpr int SettleFrames = 30;
constexpr int TurnFrames = 125;  // 3 degrees a frame: the whole way round
// The room's walls stand 0.3 thick round a floor 20 square about (34, -94).
constexpr float West = 24.0f, East = 44.0f, North = -84.0f, South = -104.0f;
// The grid of spots, the room a hero's body needs round one, the hero's middle.
constexpr float Step = 2.0f, BodyRoom = 0.6f, Middle = 0.9f;

// The guide's first talk, which the arrival starts, played to its end.
void PlayOutTheArrival(HeadlessGame& game) {
  for (int frame = 0; frame < 6000 && GetEventManager()->IsBusy(); ++frame) {
    game.ScriptButtons({frame % 8 == 0 ? Decide : 0u});
    game.Step();
  }
}

TEST(BarnRoomView, TheHeroIsSeenAndTheEyeStaysInsideAsTheViewTurnsRoundAcrossTheRoom) {
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  const field_steps::DrawsUnrecorded unrecorded;
  HeadlessGame game;
  TTownLoop* loop = field_steps::NewGameIn<TTownLoop>(game, SceneTown, BarnRoom);
  ASSERT_NE(loop, nullptr) << game.Log();
  PlayOutTheArrival(game);
  ASSERT_FALSE(GetEventManager()->IsBusy()) << game.Log();
  TCharacter& hero = *loop->GetHeroCharacter();

  std::vector<PlacedSolid> drawn = drawn_solids::DrawnSolids(sources, BarnRoom);
  std::erase_if(drawn, [](const PlacedSolid& solid) { return solid.solid.part == "torch"; });
  ASSERT_GT(drawn.size(), 10u) << "what the barn room draws";

  std::vector<D3DXVECTOR3> spots;
  for (float x = West + 1.5f; x < East - 1.0f; x += Step) {
    for (float z = North - 1.5f; z > South + 1.0f; z -= Step) {
      const D3DXVECTOR3 spot(x, 0, z);
      bool clear = !drawn_solids::NearAWalkInTrigger(sources, BarnRoom, spot, BodyRoom);
      for (const PlacedSolid& solid : drawn) clear = clear && !drawn_solids::Inside(solid, {x, 1.0f, z}, BodyRoom);
      if (clear) spots.push_back(spot);
    }
  }
  ASSERT_GT(spots.size(), 40u) << "spots a hero can stand on";

  int looked = 0;
  std::vector<std::string> faults;
  for (const D3DXVECTOR3& spot : spots) {
    ASSERT_TRUE(field_steps::TurnTheViewRound(game, hero, loop, spot, SettleFrames, TurnFrames, nullptr, [&](int frame) {
      D3DXVECTOR3 eye;
      loop->GetFieldCamera()->GetEyePosition(&eye);
      const D3DXVECTOR3 body = hero.GetPosition() + D3DXVECTOR3(0, Middle, 0);
      ++looked;
      std::ostringstream said;
      said << "the hero at (" << body.x << ", " << body.z << ") frame " << frame << ", the eye at (" << eye.x << ", "
           << eye.y << ", " << eye.z << ")";
      if (eye.x <= West || eye.x >= East || eye.z >= North || eye.z <= South) {
        faults.push_back(said.str() + " outside the room");
        return;
      }
      if (const PlacedSolid* solid = drawn_solids::Between(drawn, eye, body)) {
        said << " behind " << solid->what << " " << solid->solid.part << " at (" << solid->solid.at[0] << ", "
             << solid->solid.at[1] << ", " << solid->solid.at[2] << ")";
        faults.push_back(said.str());
      }
    }));
  }
  game.HoldButtons(0);
  EXPECT_GT(looked, static_cast<int>(spots.size()) * TurnFrames / 2) << "frames with the field camera's view";
  EXPECT_TRUE(faults.empty()) << field_steps::FramesSaid(faults, looked, "with the hero hidden or the eye outside");
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
