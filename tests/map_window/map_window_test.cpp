// The map window: opening on the current field, paging and scrolling, the
// map items, the visited cells it hands the minimap and its save block.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Field/TFieldManager.h"
#include "Item/TItemManager.h"
#include "formats/save_file_writer.h"
#include "map_window_fixture.h"
#include "support/memory_stream.h"
#include "text_fixture.h"

namespace map_window_test {
namespace {

// Copies only GetSize bytes from the start of the buffer, so spare room left by the stream's
// growth never enters a comparison.
vorn_tools::Bytes Saved(TMapWindow& window) {
  vornSDK::Common::CMemoryStream out(64, GENERIC_READ | GENERIC_WRITE, vornSDK::Common::CMemoryStream::GrowDouble);
  window.Save(out);
  const auto* data = static_cast<const uint8_t*>(out.GetBuffer().get());
  return vorn_tools::Bytes(data, data + out.GetSize());
}

using vorn_tools::BmapCell;

// Two equal cells in one row. The empty picture makes Build write a chip map, so the visited cells
// of such a map are a list of two, for example {1, 0}.
MapFile Dungeon(const std::string& map) { return {map, 2, 1, {BmapCell(1, 0), BmapCell(1, 0)}, ""}; }

class WindowPagesTest : public MapWindowTest {
 protected:
  // Area 1 pages 0, 1, 3 (page 1 never entered), area 4 page 2, area 6 page 0
  // (not entered), a field without a map (255), one off the screen, and a
  // field of area 1 on page 255.
  void SetUp() override {
    MapWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The braces give map, area, page, number and, where present, the window flag. The last two
    // rows serve single tests: eight.bmap has a page but is not visited here, and lonely.bmap is
    // on page 255 of an area that has no other page.
    Build({{"a0.bmap", 1, 0, 0},
           {"a1.bmap", 1, 1, 0},
           {"a3.bmap", 1, 3, 0},
           {"b2.bmap", 4, 2, 0},
           {"c0.bmap", 6, 0, 0},
           {"none.bmap", 255, 0, 0},
           {"off.bmap", 7, 0, 0, 0},
           {"first.bmap", 1, 255, 5, 0},
           {"eight.bmap", 8, 0, 0},
           {"lonely.bmap", 9, 255, 0, 0}},
          {Dungeon("a0.bmap"), Dungeon("a1.bmap"), Dungeon("a3.bmap"), Dungeon("b2.bmap"), Dungeon("c0.bmap"),
           Dungeon("eight.bmap")});
    // Recording a visit while standing on the field is what makes these three pages count as
    // entered. The loop ends on b2.bmap, which is therefore the current field when a test starts.
    for (const char* map : {"a0.bmap", "a3.bmap", "b2.bmap"}) {
      Stand(map);
      window->RecordVisit();
    }
  }
};

TEST_F(WindowPagesTest, OpeningFollowsTheCurrentField) {
  // The set-up left b2.bmap as the current field, so it has to be left before opening without a
  // field can be tried.
  GetFieldManager()->LeaveMap();
  ASSERT_EQ(window->GetPages().count(7), 0u) << "a field off the screen has no page";
  EXPECT_FALSE(window->Open()) << "no current field";
  EXPECT_TRUE(Notices().empty());
  Stand("lonely.bmap");
  EXPECT_FALSE(window->Open()) << "page 255 of an area without pages";
  EXPECT_EQ(Notices(), std::vector<std::string>{TMapWindow::RefusalNotice});
  Stand("none.bmap");
  EXPECT_FALSE(window->Open()) << "a field without a map (its notice waits behind the first)";
  Stand("first.bmap");
  ASSERT_TRUE(window->Open());
  EXPECT_EQ(window->GetCurrentPage(), 0) << "page 255 opens the area's lowest page";
  EXPECT_EQ(window->GetVisitedCells("first.bmap"), nullptr) << "its page has no map of its number";
  EXPECT_EQ(window->GetVisitedCells("none.bmap"), nullptr);
  EXPECT_EQ(window->GetVisitedCells("a3.bmap"), window->FindPage(1, 3)->GetFieldMap("a3.bmap").GetVisitedCells());
  EXPECT_EQ(window->FindPage(1, 255), nullptr) << "no look-up leaves an entry";

}

TEST_F(WindowPagesTest, DirectionsStepOverUnenteredPagesAndAreasWithoutWrapping) {
  Stand("a0.bmap");
  ASSERT_TRUE(window->Open());
  // From page 0 of area 1, Up passes page 1, which was never entered, and lands on 3; a second Up
  // stays there. Right reaches area 4, and a second Right stays because area 6 was not entered.
  struct Step {
    uint32_t word;
    uint8_t area, page;
  } steps[] = {{hero_test::Up, 1, 3},   {hero_test::Up, 1, 3},    {hero_test::Down, 1, 0},
               {hero_test::Down, 1, 0}, {hero_test::Right, 4, 2}, {hero_test::Right, 4, 2},
               {hero_test::Left, 1, 0}, {hero_test::Left, 1, 0}};
  for (const Step& s : steps) {
    Pad(s.word);
    // The empty frame lets the direction go, so that Up followed by Up is two presses and not one
    // held button.
    Pad(0);
    EXPECT_EQ(window->GetCurrentArea(), s.area) << s.word;
    EXPECT_EQ(window->GetCurrentPage(), s.page) << s.word;
  }
  // Right is held for two frames and Down only for the second, so at 2 a frame the scroll ends at
  // 4 across and 2 down.
  Pad(hero_test::WeaponButton | hero_test::Right);
  Pad(hero_test::WeaponButton | hero_test::Right | hero_test::Down);
  EXPECT_EQ(window->GetScrollX(), 4);
  EXPECT_EQ(window->GetScrollY(), 2);
  EXPECT_EQ(window->GetCurrentArea(), 1) << "scrolling changes no page";
  Pad(0);
  EXPECT_EQ(window->GetScrollX(), 0);
  Pad(0, true);
  EXPECT_FALSE(window->IsOpen());
  ASSERT_TRUE(window->Open());
  Pad(hero_test::RingButton);
  Pad(0);
  EXPECT_FALSE(window->IsOpen()) << "the ring button's release closes";
}

TEST_F(WindowPagesTest, TheMapItemOfTheAreaRevealsItsUnseenCells) {
  Stand("eight.bmap");
  ASSERT_TRUE(window->Open());
  // Nobody visited this page, so it is marked as entered by hand while both its cells stay unseen;
  // without the item nothing of it is drawn.
  window->FindPage(8, 0)->SetEntered(true);
  auto drawn = [&] {
    // This first flush throws away what was queued earlier, so only the quads of the Draw below
    // are counted.
    text_test::FlushAndRead();
    window->Draw();
    size_t chips = 0;
    for (const auto& quad : text_test::FlushAndRead()) chips += quad.width == 8 ? 1 : 0;  // a chip's size
    return chips;
  };
  EXPECT_EQ(drawn(), 0u);
  BagItem(TMapWindow::MapItemOf(8), 1, 500);
  EXPECT_EQ(TMapWindow::MapItemOf(8), 9989u);
  EXPECT_EQ(drawn(), 2u);
  EXPECT_EQ(TMapWindow::MapItemOf(0), 0u);
}

TEST_F(WindowPagesTest, TheSaveBlockKeepsEverySeenCell) {
  const vorn_tools::Bytes saved = Saved(*window);
  // The window is reset after saving, so the cells found below can only have come from the block.
  TMapWindow::Reset();
  window = GetMapWindow();
  auto in = vorn_test::NewMemoryStream(saved);
  window->Load(*in);
  EXPECT_EQ(*window->FindPage(1, 0)->GetFieldMap("a0.bmap").GetVisitedCells(), (std::vector<uint8_t>{1, 0}));
  EXPECT_TRUE(window->FindPage(4, 2)->IsEntered());
  EXPECT_FALSE(window->FindPage(1, 1)->IsEntered());

  // Entries are matched by map name and number of cells. The unknown gone.bmap is passed over and
  // a1.bmap behind it still loads; three cells for a map of two are dropped whole; a list without
  // a seen cell leaves the page unentered.
  struct Case {
    std::vector<vorn_tools::MapVisits> maps;
    bool entered;
    std::vector<uint8_t> cells;
  } cases[] = {
      {{{"gone.bmap", {1, 1, 1}}, {"a1.bmap", {0, 1}}}, true, {0, 1}},
      {{{"a1.bmap", {1, 1, 1}}}, false, {0, 0}},
      {{{"a1.bmap", {0, 0}}}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    TMapWindow::Reset();
    window = GetMapWindow();
    auto block = vorn_test::NewMemoryStream(vorn_tools::MapWindowBlock(c.maps));
    window->Load(*block);
    // Skipped entries must be read to their end as well, or the reader would stand in the wrong
    // place for what comes next.
    EXPECT_EQ(block->GetRemaining(), 0u);
    EXPECT_EQ(window->FindPage(1, 1)->IsEntered(), c.entered);
    EXPECT_EQ(*window->FindPage(1, 1)->GetFieldMap("a1.bmap").GetVisitedCells(), c.cells);
  }
  vorn_tools::Bytes cut = vorn_tools::MapWindowBlock({{"a1.bmap", {0, 1}}});
  // With the last byte gone, the final cell list is one short of its stated length, and loading
  // has to throw.
  cut.pop_back();
  auto truncated = vorn_test::NewMemoryStream(cut);
  EXPECT_THROW(window->Load(*truncated), vornSDK::Common::CException);
}

TEST_F(MapWindowTest, AWindowWithoutMapsSavesOneZero) {
  Build({}, {});
  EXPECT_EQ(Saved(*window), (vorn_tools::Bytes{0, 0, 0, 0}));
}

}  // namespace
}  // namespace map_window_test
