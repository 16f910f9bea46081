// The menus drawn by the OpenGL device, on tk00's own road over the sample
// game, compared with stored pictures in golden/ (VORN_UPDATE_GOLDEN=1
// stores new ones): the title's menu, a message window with a choice over
// the town, the item menu's first list, the pause menu's commands and its
// first status page, and the storage keeper's detail page and socket view;
// the title's drifting background seen through its veil.
// What was drawn is kept as test artefacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "MapManager/TMapWindow.h"
#include "menu_road.h"
#include "support/game/headless_game.h"
#include "support/golden_picture.h"

using vorn_test::HeadlessGame;

namespace {

using namespace presentation_test;

void ExpectPicture(const HeadlessGame& game, const std::string& name) {
  const vorn_test::Picture picture = game.ReadBackPicture();
  ASSERT_EQ(picture.width, 640u) << name;
  ASSERT_EQ(picture.height, 480u) << name;
  // The menu cursor's sparkle turns at random and the software rasteriser's
  // edges differ by a few levels: a few percent of the pixels may differ.
  vorn_test::ExpectMatchesGolden(picture, std::string(SCREEN_GOLDEN_DIR) + "/" + name + ".ppm",
                                 "screen_" + name + ".ppm", {24, 2.0});
}

// The pixels of the pause menu's play-time box, which the notice banner's
// frame covers when it rests.
std::vector<D3DCOLOR> PlayTimeBox(const HeadlessGame& game) {
  UINT width = 0, height = 0;
  const std::vector<D3DCOLOR> frame = game.ReadBackBuffer(&width, &height);
  std::vector<D3DCOLOR> box;
  for (UINT y = 224; y < 256 && y < height; ++y) {
    for (UINT x = 192; x < 448 && x < width; ++x) box.push_back(frame[y * width + x]);
  }
  return box;
}

// Whether the box shows the play time: an hour more changes what it shows.
bool PlayTimeShows(HeadlessGame& game) {
  const std::vector<D3DCOLOR> before = PlayTimeBox(game);
  PlayTime += 3600u * 1000u;
  game.Step(1);
  return PlayTimeBox(game) != before;
}

TEST(ScreenPictures, ANoticeHidesThePauseMenusPlayTimeWhileItRests) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  ASSERT_TRUE(AtTheTitleMenu(game));
  ASSERT_TRUE(IntoTheTown(game));
  Press(game, Pause, 60);
  EXPECT_TRUE(PlayTimeShows(game));
  // The map command's refusal: ten frames of slide-in, then it rests.
  GetInterfaceManager()->ShowNotice(TMapWindow::RefusalNotice, false);
  game.Step(14);
  EXPECT_FALSE(PlayTimeShows(game));
  EXPECT_EQ(game.Close(), 0);
}

TEST(ScreenPictures, TheMenusLookAsStored) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  ASSERT_TRUE(AtTheTitleMenu(game));
  ExpectPicture(game, "title");
  ASSERT_TRUE(IntoTheTown(game));
  ASSERT_TRUE(AtTheSaveQuestion(game));
  ExpectPicture(game, "message_choice");
  Press(game, Down, 5);
  Press(game, Confirm, 80);

  // The weapons' list: a new game's bag holds no general items.
  Press(game, MenuButton);
  Press(game, Down);
  Press(game, Confirm);
  ExpectPicture(game, "item_list");
  for (int i = 0; i < 2; ++i) Press(game, Cancel);
  game.Step(40);

  Press(game, Pause, 60);
  ExpectPicture(game, "pause_menu");
  Press(game, Confirm, 60);
  ExpectPicture(game, "status_page");
  EXPECT_EQ(game.Close(), 0);
}

// The mean red of the band between the subtitle and the entries, where no
// text stands and the veil over the background is clear.
double MeanRedBetweenTheLines(const vorn_test::Picture& picture) {
  double sum = 0;
  size_t n = 0;
  for (UINT y = 250; y < 330; ++y) {
    for (UINT x = 160; x < 480; ++x, ++n) sum += (picture.pixels[y * picture.width + x] >> 16) & 0xFF;
  }
  return sum / static_cast<double>(n);
}

// The background's gradient, brown to sand from left to right, drifts a
// fifth of a pixel a frame: it shows through the veil's middle and moves.
TEST(ScreenPictures, TheTitlesBackgroundDriftsThroughItsVeil) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  ASSERT_TRUE(AtTheTitleMenu(game));
  const double before = MeanRedBetweenTheLines(game.ReadBackPicture());
  EXPECT_GT(before, 0x48) << "the background's colour, not the veil's";
  game.Step(400);
  ASSERT_NE(game.FrontLoop<TTitleLoop>(), nullptr);
  EXPECT_GT(MeanRedBetweenTheLines(game.ReadBackPicture()) - before, 4.0) << "eighty pixels of drift toward the sand";
  EXPECT_EQ(game.Close(), 0);
}

// The storage keeper's weapons: the bag's sword on its description page
// (its two recipes beside the text), then its sockets, two skills above and
// a stone below, beside the bag's list.
TEST(ScreenPictures, TheStorageKeepersPagesLookAsStored) {
  constexpr uint32_t Third = 0x40, PageRight = 0x400, ShortSword = 3200, Skill = 6101, Stone = 5001;
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  ASSERT_TRUE(AtTheTitleMenu(game));
  ASSERT_TRUE(IntoTheTown(game));
  TItemManager& items = *GetItemManager();
  const auto sword = items.CreateItem(ShortSword);
  for (int k = 0; k < 5; ++k) sword->sockets[k] = 1;
  sword->socketSerials[0] = items.CreateItem(Skill)->serial;
  sword->socketSerials[3] = items.CreateItem(Skill)->serial;
  sword->lowerSockets[0] = 1;
  sword->lowerSocketSerials[0] = items.CreateItem(Stone)->serial;
  items.UnequipAll();
  for (const auto& [serial, item] : TItemManager::ItemMap(items.GetBag())) items.RemoveFromInventory(serial);
  items.PutInBag(sword);
  GetEventManager()->StartEvent("Barn", "");
  game.Step(60);
  Press(game, Confirm, 60);
  Press(game, Confirm, 60);
  Press(game, Confirm, 60);
  Press(game, PageRight);
  Press(game, PageRight);
  ExpectPicture(game, "storage_detail_page");
  Press(game, Third, 60);
  ExpectPicture(game, "storage_socket_view");
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
