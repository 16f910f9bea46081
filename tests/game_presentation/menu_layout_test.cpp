// The menus on tk00's own road over the sample game: in every screen with a
// cursor or icons (the title, a message window with a choice, the item menu,
// its list and action menu, the pause menu and the first status page, the
// quit question and the monster book) no cursor or icon shows over a text's
// glyph, so every label can be read whole; none is cut by the screen's edge,
// and the cursor's sparkle stays a glint.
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

const std::string CursorSparkle = "image00.ptx/point00";
// The cursor's sparkle circles its point once every 61 frames and flickers
// at random: a screen is looked at over a whole turn. Its light is a glint a
// few pixels across, not a mark over the window it points at.
constexpr int SpinFrames = 61;
constexpr float GlintSize = 10.0f;

struct Look {
  // Whether the screen shows a cursor or an icon at all (so that the check
  // has something to check).
  bool pointers = true;
  // A pointer the screen itself puts on its text, not checked over the texts.
  std::string placedOnText;
  // A pointer the screen sends to the corner of a row whose text begins at
  // the row's edge: it may touch the first letter but not reach its middle.
  std::string reachesCorner;
};

Look WithoutPointers() {
  Look look;
  look.pointers = false;
  return look;
}
Look CursorOnACorner() {
  Look look;
  look.reachesCorner = CursorSparkle;
  return look;
}
Look CursorOnText() {
  Look look;
  look.placedOnText = CursorSparkle;
  return look;
}

void ExpectNothingCovered(HeadlessGame& game, const char* screen, const Look& look = {}) {
  bool shown = false;
  for (int frame = 0; frame < SpinFrames; ++frame, game.Step()) {
    std::vector<vorn_test::SpriteDraw> checked;
    for (const auto& s : game.Sprites()) {
      shown = shown || presentation_test::IsPointerOrIcon(s);
      if (s.texture != look.placedOnText) checked.push_back(s);
    }
    std::vector<std::string> faults = presentation_test::CoveredGlyphs(checked, look.reachesCorner);
    for (const std::string& f : presentation_test::CutOrOversized(game.Sprites(), 640, 480, CursorSparkle, GlintSize)) {
      faults.push_back(f);
    }
    for (const std::string& f : faults) ADD_FAILURE() << screen << ", frame " << frame << ": " << f;
    if (!faults.empty()) break;
  }
  EXPECT_EQ(shown, look.pointers) << screen;
}

TEST(MenuLayout, NoCursorOrIconCoversAGlyph) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(AtTheTitleMenu(game));
  ExpectNothingCovered(game, "title", WithoutPointers());
  ASSERT_TRUE(IntoTheTown(game));
  ASSERT_TRUE(AtTheSaveQuestion(game));
  ExpectNothingCovered(game, "message window with a choice");
  Press(game, Down, 25);
  ExpectNothingCovered(game, "message window with a choice, second answer");
  Press(game, Confirm, 80);
  ASSERT_FALSE(GetEventManager()->IsEventRunning());

  // The item menu: its categories, the weapons' list (a new game's bag holds
  // no general items) and the first row's actions. The categories' and the
  // pause menu's commands begin a few pixels from their windows' left edges,
  // where the cursor's sparkle circles.
  Press(game, MenuButton);
  ExpectNothingCovered(game, "item menu", CursorOnACorner());
  Press(game, Down);
  Press(game, Confirm);
  ExpectNothingCovered(game, "item list");
  Press(game, Confirm);
  ExpectNothingCovered(game, "action menu");
  for (int i = 0; i < 3; ++i) Press(game, Cancel);
  game.Step(40);

  // The pause menu and its first status page.
  Press(game, Pause, 60);
  ExpectNothingCovered(game, "pause menu", CursorOnACorner());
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
  ExpectNothingCovered(game, "monster book", CursorOnText());
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
