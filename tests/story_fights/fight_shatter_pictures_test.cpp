// The picture shattering into each of the tower's four fights as a player
// sees it, drawn on the OpenGL device: the first 40 frames of each fight
// (kept as artefacts) show the scene's last picture held whole over the fight
// map once its cracks have flashed, then broken into pieces that fly apart
// and let the fight map show through, while pieces are still over it at the
// fortieth frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Interface/TSmashEffect.h"
#include "Loop/ScreenSmash.h"
#include "fight_openings.h"
#include "support/golden_picture.h"

namespace {

using vorn_test::Picture;

constexpr int FirstFrames = 40;
// A pixel shows a picture when no channel is further off than this.
constexpr int Near = 40;

// Of the pixels where the scene's picture and the fight map's differ, the
// share that shows each of them.
struct Shares {
  double scene = 0.0, fight = 0.0;
};

Shares SharesOf(const Picture& drawn, const Picture& scene, const Picture& fight) {
  size_t telling = 0, asScene = 0, asFight = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) {
    if (!vorn_test::PixelsDiffer(scene.pixels[i], fight.pixels[i], Near)) continue;
    ++telling;
    asScene += vorn_test::PixelsDiffer(drawn.pixels[i], scene.pixels[i], Near) ? 0 : 1;
    asFight += vorn_test::PixelsDiffer(drawn.pixels[i], fight.pixels[i], Near) ? 0 : 1;
  }
  if (telling == 0) return {};
  return {static_cast<double>(asScene) / telling, static_cast<double>(asFight) / telling};
}

std::string Number(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", share);
  return text;
}

TEST(FightShatterPictures, TheFirstFramesOfEachFightShowTheScenesPictureBreakingIntoPiecesOverTheFightMap) {
  vorn_test::HeadlessGame::UseGlDevice();
  for (const tower::FightOpening& opening : tower::FightOpenings) {
    SCOPED_TRACE(std::string(opening.script) + " into " + opening.fightMap);
    vorn_test::HeadlessGame game;
    std::string why;
    ASSERT_TRUE(tower::PlayIntoTheFight(game, opening, why)) << why << "\n" << game.Log();
    const Picture scene = game.ReadBackPicture();
    vorn_test::KeepPicture(scene, std::string("shatter_") + opening.script + "_scene.ppm");
    std::vector<Picture> frames;
    for (int frame = 0; frame < FirstFrames; ++frame) {
      game.Step(1);
      frames.push_back(game.ReadBackPicture());
      char name[64];
      std::snprintf(name, sizeof name, "shatter_%s_%02d.ppm", opening.script, frame);
      vorn_test::KeepPicture(frames.back(), name);
    }
    for (int frame = 0; frame < 300 && GetScreenSmash() != nullptr; ++frame) game.Step(1);
    ASSERT_EQ(GetScreenSmash(), nullptr);
    const Picture fight = game.ReadBackPicture();
    vorn_test::KeepPicture(fight, std::string("shatter_") + opening.script + "_fight.ppm");

    size_t telling = 0;
    for (size_t i = 0; i < scene.pixels.size(); ++i) {
      telling += vorn_test::PixelsDiffer(scene.pixels[i], fight.pixels[i], Near) ? 1 : 0;
    }
    ASSERT_GT(telling, scene.pixels.size() / 5) << "the scene's picture and the fight map's look alike";

    std::string seen;
    int whole = 0, lastWhole = -1;
    for (int frame = 0; frame < FirstFrames; ++frame) {
      const Shares shares = SharesOf(frames[frame], scene, fight);
      seen += " " + std::to_string(frame) + ":" + Number(shares.scene) + "/" + Number(shares.fight);
      if (shares.scene > 0.8) ++whole, lastWhole = frame;
    }
    SCOPED_TRACE("scene/fight shares by frame:" + seen);
    // The wait between the cracks and the fall: the scene's picture whole.
    EXPECT_GE(whole, 5) << "the scene's picture held over the fight map";
    ASSERT_GE(lastWhole, 0);
    const Shares broken = SharesOf(frames[FirstFrames - 1], scene, fight);
    EXPECT_GT(broken.fight, SharesOf(frames[lastWhole], scene, fight).fight + 0.2)
        << "the fight map shows between the pieces";
    EXPECT_LT(broken.fight, 0.9) << "pieces still over the fight map";
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
