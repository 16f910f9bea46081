// The minimap markers: the cells the hero uncovers, the fade of the markers,
// the chips cut at the window's edge and the main town's large cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Global/GameState.h"
#include "Map/TMapMarker.h"
#include "character_fixture.h"
#include "map_window_fixture.h"
#include "text_fixture.h"

namespace map_window_test {
namespace {

using vornSDK::DX8::CSprite;
using vornSDK::VTL::smart_ptr;

// Draws minimap markers into a window of fixed size and reads back the quads, checking which cells
// and points appear, how large and how bright. At scale 1 a unit is 8 pixels and a 32-pixel chip
// covers 4 units, with cell 0 of the dungeon map centred on the world origin. Update turns the
// hero's position into visited cells, and drawing consults them unless the global FieldKind or the
// caller's flag makes every cell count as seen. The hero is always at the window's centre, so
// moving him shifts the map.
class MapMarkerTest : public MapWindowTest {
 protected:
  void TearDown() override {
    // Several tests set this global to 1; left so, later tests would see every cell as visited.
    FieldKind = DungeonFieldKind;
    MapWindowTest::TearDown();
  }
  // A 3 x 3 dungeon minimap of 32-texel chips.
  smart_ptr<TDungeonMapMarker> Dungeon() {
    smart_ptr<TDungeonMapMarker> marker(new TDungeonMapMarker(3, 3));
    // One chip for each of the 3 x 3 cells.
    for (int i = 0; i < 9; ++i) marker->AddChip(CSprite("pmini.ptx/p_a0_00", vornSDK::DX8::SpriteModeAlpha, 0));
    return marker;
  }
  // The quads of one fixed draw (window 200 x 200 at 140, 110, alpha 128).
  std::vector<text_test::DrawnQuad> DrawFixed(TMapMarker& marker, float scale, bool all) {
    // Drops what was queued before, so the result holds this draw alone.
    text_test::FlushAndRead();
    marker.DrawFixed(140, 110, 200, 200, scale, 128, all);
    return text_test::FlushAndRead();
  }
};

// Map x is 8 times the world x plus 16, and the square reaches 15 to either side. For 2.0 that is
// 32 with corners 17 and 47, columns 0 and 1. For -2.125, the corner -16 / 32 truncates to 0,
// where rounding down would give -1 and miss the map.
TEST_F(MapMarkerTest, TheHeroUncoversTheCellsOfItsSquareTruncatedTowardZero) {
  struct Case {
    float x;
    std::vector<uint8_t> cells;
  } cases[] = {{-2.125f, {1, 0, 0, 0, 0, 0, 0, 0, 0}},  // map x -1: the corners -16 and 14 are column 0
               {2.0f, {1, 1, 0, 0, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    smart_ptr<TDungeonMapMarker> marker = Dungeon();
    TVisitedCells windowCells(9, 0);
    marker->SetVisitedCells(&windowCells);
    // A null pointer is ignored: the marker goes on writing to the caller's cells, as the check on
    // windowCells shows.
    marker->SetVisitedCells(nullptr);
    hero->SetPosition({c.x, 0, 0});
    marker->Update();
    EXPECT_EQ(windowCells, c.cells) << c.x;
  }
}

TEST_F(MapMarkerTest, MarkersFadeToNothingAtTheRadiusAndAreNotDrawnBeyond) {
  FieldKind = 1;  // every cell counts as seen
  struct Case {
    float x;
    bool drawn;
    // The point fades from its own 255, not from the window's 128. 25 units are 100 pixels,
    // exactly the radius, where it is still drawn with alpha 0; 25.5 units are 102 and beyond it.
    uint32_t alpha;
  } cases[] = {{0.0f, true, 255}, {25.0f, true, 0}, {25.5f, false, 0}};
  for (const Case& c : cases) {
    smart_ptr<TDungeonMapMarker> marker = Dungeon();
    hero->SetPosition({0, 0, 0});
    marker->AddPoint({c.x, 0, 0}, CSprite("image00.ptx/point08", vornSDK::DX8::SpriteModeAlpha, 0));
    size_t points = 0;
    for (const auto& quad : DrawFixed(*marker, 0.5f, false)) {
      // Chips are 16 pixels wide at this scale, so a width of 10 picks out the point.
      if (quad.width != 10) continue;  // the point's picture
      ++points;
      EXPECT_EQ(quad.color >> 24, c.alpha) << c.x;
    }
    EXPECT_EQ(points, c.drawn ? 1u : 0u) << c.x << ": R is (200 + 200) / 4 pixels, 4 pixels a unit";
  }
}

TEST_F(MapMarkerTest, AMarkerOutsideTheMapOrInAnUnseenCellIsNotDrawn) {
  smart_ptr<TDungeonMapMarker> marker = Dungeon();
  // Only cell 0 is seen. The point at x 4 lies in the unseen cell 1 and the one at -8 lies left of
  // the map, so one of the three is left.
  marker->GetVisitedCells()[0] = 1;
  hero->SetPosition({0, 0, 0});
  marker->AddPoint({0, 0, 0}, CSprite("image00.ptx/point08", vornSDK::DX8::SpriteModeAlpha, 0));
  marker->AddPoint({4, 0, 0}, CSprite("image00.ptx/point08", vornSDK::DX8::SpriteModeAlpha, 0));
  marker->AddPoint({-8, 0, 0}, CSprite("image00.ptx/point08", vornSDK::DX8::SpriteModeAlpha, 0));
  size_t points = 0;
  for (const auto& quad : DrawFixed(*marker, 0.5f, false)) points += quad.width == 10 ? 1 : 0;
  EXPECT_EQ(points, 1u);
}

TEST_F(MapMarkerTest, AChipStickingOutOfTheWindowIsCutWithItsSource) {
  smart_ptr<TDungeonMapMarker> marker = Dungeon();
  hero->SetPosition({13.5f, 0, 0});  // cell 0 centred 108 pixels left of the centre: 24 pixels out
  bool cut = false;
  for (const auto& quad : DrawFixed(*marker, 1.0f, true)) {
    // The window's left edge is 140 - 100 = 40. Cell 0 is centred at 140 - 108 = 32 and spans 16
    // to 48, so 8 pixels remain and the source starts at 24 / 32 = 0.75. The full height shows
    // that nothing was cut off above or below.
    if (quad.x != 40.0f || quad.height != 32.0f) continue;
    cut = true;
    EXPECT_FLOAT_EQ(quad.width, 8.0f);
    EXPECT_FLOAT_EQ(quad.u0, 0.75f) << "32 x 24 / 32 texels cut";
  }
  // Without this the test would pass even if no quad matched the filter.
  EXPECT_TRUE(cut);
}

TEST_F(MapMarkerTest, TheMainTownsCellsAreTwiceAsLargeAndTwiceAsBright) {
  struct Case {
    const char* picture;
    float size;
  } cases[] = {{"town.ptx/town", 16.0f}, {TTownMapMarker::MainTownPicture, 32.0f}};
  FieldKind = 1;
  for (const Case& c : cases) {
    TTownMapMarker marker(16, 16, c.picture);
    hero->SetPosition({0, 0, 0});
    std::vector<text_test::DrawnQuad> quads = DrawFixed(marker, 0.5f, false);
    // Stops here when nothing was drawn, since front() on an empty vector is undefined.
    ASSERT_FALSE(quads.empty());
    const auto& first = quads.front();
    EXPECT_FLOAT_EQ(first.width, c.size) << c.picture;
    const float half = c.size / 2;
    // The first cell's centre is half a cell from the hero on both axes, and the radius is 100
    // pixels. A 16-pixel cell is about 11.3 away and gets alpha 120; a 32-pixel cell is about 22.6
    // away and gets 112, doubled to 224.
    const float f = std::sqrt(1.0f - std::sqrt(half * half * 2) / 100.0f);
    const uint32_t plain = static_cast<uint32_t>(128 * f);
    const uint32_t expected = c.size == 32.0f ? std::min<uint32_t>(2 * plain, 255) : plain;
    EXPECT_EQ(first.color >> 24, expected) << c.picture;
  }
}

TEST_F(MapMarkerTest, ATownMarksItsPeopleButNotTheHiddenOnes) {
  FieldKind = 1;
  TTownMapMarker marker(16, 16, "town.ptx/town");
  hero->SetPosition({0, 0, 0});
  // The figures are given this mesh's address, so it is declared before them and outlives the
  // list.
  vornSDK::DX8::CMesh8 mesh = character_test::MotionMesh({5});
  std::vector<smart_ptr<TCharacter>> people;
  for (uint32_t number : {20u, 21u}) {
    people.push_back(character_test::MakeCharacter(scene, {2.0f * (number - 19), 0, 0}, 0.5f,
                                                   TCharacter::RankEventFigure, &mesh));
    // The marker finds people through the event manager; no point is added by hand.
    GetEventManager()->AddEventObject(smart_ptr<TEventObject>(new TEventObject(number, people.back())));
  }
  const size_t bothShown = DrawFixed(marker, 0.5f, false).size();
  GetEventManager()->GetEventObject(21)->Hide();
  // Compared with the earlier count because the total also includes the town's own cells. Hiding
  // takes away exactly one quad, and the marker sees the change at the next draw.
  EXPECT_EQ(DrawFixed(marker, 0.5f, false).size(), bothShown - 1);
  GetEventManager()->GetEventObject(21)->Show();
  EXPECT_EQ(DrawFixed(marker, 0.5f, false).size(), bothShown);
  // The manager is reached globally, so figures left in it could turn up in later draws.
  for (uint32_t number : {20u, 21u}) GetEventManager()->RemoveEventObject(number);
}

}  // namespace
}  // namespace map_window_test
