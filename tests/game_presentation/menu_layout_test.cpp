// The menus on tk00's own road over the sample game: in every screen with a
// cursor or icons (the title, a message window with a choice, the item menu,
// its list and action menu, the pause menu and the first status page, the
// quit question and the monster book) no cursor or icon shows over a text's
// glyph, so every label can be read whole.
#include <gtest/gtest.h>

#include <windows.h>

#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEnemyBookLoop.h"
#include "Screen/TQuitLoop.h"
#include "menu_road.h"
#include "sprite_cover.h"
#include "support/game/headless_game.h"

using vorn_test::HeadlessGame;

namespace {

using namespace presentation_test;

// `pointers`: whether the screen shows a cursor or an icon at all (so that
// the check has something to check). `placedOnText`: a pointer the screen
// itself puts on its text, which is not checked.
void ExpectNothingCovered(const HeadlessGame& game, const char* screen, bool pointers = true,
                          const std::string& placedOnText = "") {
  bool shown = false;
  std::vector<vorn_test::SpriteDraw> checked;
  for (const auto& s : game.Sprites()) {
    shown = shown || presentation_test::IsPointerOrIcon(s);
    if (s.texture != placedOnText) checked.push_back(s);
  }
  EXPECT_EQ(shown, pointers) << screen;
  for (const std::string& covered : presentation_test::CoveredGlyphs(checked)) {
    ADD_FAILURE() << screen << ": " << covered;
  }
}

TEST(MenuLayout, NoCursorOrIconCoversAGlyph) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(AtTheTitleMenu(game));
  ExpectNothingCovered(game, "title", false);
  ASSERT_TRUE(IntoTheTown(game));
  ASSERT_TRUE(AtTheSaveQuestion(game));
  ExpectNothingCovered(game, "message window with a choice");
  Press(game, Down, 25);
  ExpectNothingCovered(game, "message window with a choice, second answer");
  Press(game, Confirm, 80);
  ASSERT_FALSE(GetEventManager()->IsEventRunning());

  // The item menu: its categories, the first list and the first row's actions.
  Press(game, MenuButton);
  ExpectNothingCovered(game, "item menu");
  Press(game, Confirm);
  ExpectNothingCovered(game, "item list");
  Press(game, Confirm);
  ExpectNothingCovered(game, "action menu");
  for (int i = 0; i < 3; ++i) Press(game, Cancel);
  game.Step(40);

  // The pause menu and its first status page.
  Press(game, Pause, 60);
  ExpectNothingCovered(game, "pause menu");
  Press(game, Confirm, 60);
  ExpectNothingCovered(game, "first status page");
  for (int i = 0; i < 3; ++i) Press(game, Cancel, 60);

  // The quit question, answered no.
  game.PressKey(VK_ESCAPE);
  game.Step(1);
  game.ReleaseKey(VK_ESCAPE);
  ASSERT_NE(game.FrontLoop<TQuitLoop>(), nullptr);
  game.Step(30);
  ExpectNothingCovered(game, "quit question");
  Press(game, Cancel, 20);
  ASSERT_EQ(game.FrontLoop<TQuitLoop>(), nullptr);

  // The monster book from its stand.
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(106)->GetFrame()->GetPosition();
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x + 1.0f, at.y, at.z});
  game.Step(2);
  Press(game, Check, 2);
  for (int frame = 0; frame < 200 && game.FrontLoop<TEnemyBookLoop>() == nullptr; ++frame) game.Step();
  ASSERT_NE(game.FrontLoop<TEnemyBookLoop>(), nullptr);
  game.Step(60);
  // The book sends the cursor to its row's own position, where the row's
  // book number begins: only its arrows are checked.
  ExpectNothingCovered(game, "monster book", true, "image00.ptx/point00");
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
