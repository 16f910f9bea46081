// The menus on tk00's own road over the sample game: in every screen with a
// cursor or icons (the title, a message window with a choice, the item menu,
// its list and action menu, the pause menu and the first status page, the
// quit question and the monster book) no cursor or icon shows over a text's
// glyph, so every label can be read whole; none is cut by the screen's edge,
// and the cursor's sparkle stays a glint. The pause menu's command tabs hold
// their labels clear of every rim and show whole above the screen's bottom;
// the socket plate stands behind every hole of the storage's socket view.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "Char/TCharacter.h"
#include "Item/TItemManager.h"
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
  ASSERT_TRUE(presentation_test::AtTheMonsterBook(game));
  // The book sends the cursor to its row's own position, where the row's
  // book number begins: only its arrows are checked.
  ExpectNothingCovered(game, "monster book", CursorOnText());
  EXPECT_EQ(game.Close(), 0);
}

// Each command tab joined to the screen's left edge without a rim there, its
// label's glyphs inside it clear of its other rims, and a row of the screen
// left below the lowest.
void ExpectTabsHoldTheirLabels(const HeadlessGame& game) {
  std::vector<Box> glyphs;
  for (const auto& s : game.Sprites()) {
    if (IsGlyph(s) && s.alpha > 0) glyphs.push_back({s.x, s.y, s.x + s.width, s.y + s.height});
  }
  size_t tabs = 0;
  for (const auto& tab : game.Sprites()) {
    if (tab.texture != "image01.ptx/window01_96x32" || tab.x != 0.0f) continue;
    ++tabs;
    const std::optional<Box> shown = VisibleBox(tab);
    ASSERT_TRUE(shown.has_value());
    const Box& b = *shown;
    EXPECT_LT(b.y1, 480.0f) << "the tab at y " << tab.y << " reaches the screen's last row";
    const float middle = (b.y0 + b.y1) / 2;
    const std::optional<int> edge = LightAt(tab, 0.5f, middle), inside = LightAt(tab, 3.5f, middle);
    ASSERT_TRUE(edge && inside);
    EXPECT_LE(std::abs(*edge - *inside), 24) << "a rim between the screen's edge and the label at y " << tab.y;
    size_t held = 0;
    for (const Box& g : glyphs) {
      const float gy = (g.y0 + g.y1) / 2;
      if (gy < tab.y || gy >= tab.y + tab.height) continue;
      ++held;
      EXPECT_TRUE(g.x0 >= b.x0 && g.x1 <= b.x1 - 3 && g.y0 >= b.y0 + 3 && g.y1 <= b.y1 - 3)
          << "a glyph at (" << g.x0 << ", " << g.y0 << ") of the tab at y " << tab.y << " touches its rim";
    }
    EXPECT_GT(held, 0u) << "the tab at y " << tab.y << " holds its label";
  }
  EXPECT_EQ(tabs, 4u);
}

// The two pieces of the socket plate meet without a gap or an overlap, and
// every hole lies inside the plate, none over another.
void ExpectThePlateBehindEveryHole(const HeadlessGame& game) {
  std::optional<Box> left, right;
  std::vector<Box> holes;
  for (const auto& s : game.Sprites()) {
    if (s.alpha == 0) continue;
    if (s.texture == "image00.ptx/hole_relief00") left = VisibleBox(s);
    if (s.texture == "image00.ptx/hole_relief01") right = VisibleBox(s);
    if (s.texture == "image00.ptx/hole00") holes.push_back(*VisibleBox(s));
  }
  ASSERT_TRUE(left && right);
  ASSERT_EQ(holes.size(), 10u);
  EXPECT_NEAR(left->x1, right->x0, 0.5f) << "the plate's pieces meet";
  const Box plate{std::min(left->x0, right->x0), std::min(left->y0, right->y0), std::max(left->x1, right->x1),
                  std::max(left->y1, right->y1)};
  EXPECT_LE(plate.x1, 640.0f);
  for (size_t a = 0; a < holes.size(); ++a) {
    const Box& h = holes[a];
    EXPECT_TRUE(h.x0 >= plate.x0 && h.x1 <= plate.x1 && h.y0 >= plate.y0 && h.y1 <= plate.y1)
        << "hole " << a << " at (" << h.x0 << ", " << h.y0 << ") lies off the plate";
    for (size_t b = a + 1; b < holes.size(); ++b) EXPECT_FALSE(h.Overlaps(holes[b])) << "holes " << a << " and " << b;
  }
}

TEST(MenuLayout, ThePauseTabsHoldTheirLabelsAndTheSocketPlateStandsBehindEveryHole) {
  constexpr uint32_t Third = 0x40, ShortSword = 3200, Skill = 6101, Stone = 5001;
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(AtTheTitleMenu(game));
  ASSERT_TRUE(IntoTheTown(game));
  Press(game, Pause, 60);
  ExpectTabsHoldTheirLabels(game);
  Press(game, Cancel, 60);

  TItemManager& items = *GetItemManager();
  const auto sword = items.CreateItem(ShortSword);
  for (int k = 0; k < 5; ++k) sword->sockets[k] = 1;
  sword->socketSerials[1] = items.CreateItem(Skill)->serial;
  sword->lowerSockets[0] = 1;
  sword->lowerSocketSerials[0] = items.CreateItem(Stone)->serial;
  items.PutInBag(sword);
  GetEventManager()->StartEvent("Barn", "");
  game.Step(60);
  for (int i = 0; i < 3; ++i) Press(game, Confirm, 60);
  Press(game, Third, 60);
  ExpectThePlateBehindEveryHole(game);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
