// The sound manager and the interface manager on tk00's own road over the
// sample game: built by the start, over the mounted archives, the started
// thread observer and the game font.
#include <gtest/gtest.h>

#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"
#include "support/game/headless_game.h"

using vorn_test::HeadlessGame;

namespace {

TEST(PresentationInGame, EffectsPlayAndMusicSwitchesAndFadesOverTheSampleGame) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  game.Step();
  TSoundManager& sound = *GetSoundManager();
  for (uint32_t id : {2u, 3u, 4u, 9u, 26u, 105u, 108u}) EXPECT_TRUE(sound.PlaySe(id, 0, false, true)) << id;
  EXPECT_FALSE(sound.PlaySe(7, 0, false, true));
  EXPECT_NE(sound.FindAnimationSe("bt00.ani", 1, 1), nullptr);
  sound.SetSceneBgm("field00.ogg");
  ASSERT_TRUE(sound.GetMusic());
  EXPECT_TRUE(sound.GetMusic()->IsPlaying());
  // The scene change fades it on the game's own thread observer.
  sound.HandOverBgm("");
  EXPECT_EQ(sound.GetCurrentBgm(), "");
  EXPECT_EQ(game.Log().find("refused the fader"), std::string::npos);
  game.Step(3);
  EXPECT_EQ(game.Close(), 0);
}

TEST(PresentationInGame, TheInterfaceBuiltAtTheStartDrawsANoticeInAFrame) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  game.Step();
  TInterfaceManager& interface = *GetInterfaceManager();
  interface.ShowNotice("宝箱を開けた", true);  // 12 bytes
  for (int i = 0; i < 11; ++i) interface.UpdateNotice();
  interface.Draw();
  game.Step();
  // The frame at rest in the middle, its text's glyphs 10 pixels below its top.
  bool frame = false, glyphs = false;
  for (const auto& sprite : game.Sprites()) {
    frame = frame || (sprite.texture == "image01.ptx/window03_256x32" && sprite.x == 192 && sprite.y == 224);
    glyphs = glyphs || (sprite.texture.rfind("image", 0) != 0 && sprite.y >= 234 && sprite.y < 246);
  }
  EXPECT_TRUE(frame);
  EXPECT_TRUE(glyphs);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
