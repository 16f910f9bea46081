// The map screen on the sample game, opened with F1 on a floor just entered:
// the map the map maker sells reveals the unseen cells of the tower's
// floors, and nothing of the old well's, whose area has no map item.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TFieldLoop.h"
#include "MapManager/TMapWindow.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_test::SpriteDraw;

constexpr uint32_t TowerMap = 9991;
// Closed, the first floor's ambush does not wait on arrival.
constexpr uint32_t AmbushGate = 9302;
constexpr uint32_t White = 0xFFFFFFFF, SeenBlue = 0xFF0000FF;
// The cells of the first floor's plan, 384 x 736 texels, 32 to a cell.
constexpr size_t TowerFirstFloorCells = 12 * 23;

// The cells of the map's picture or chips drawn this frame: every drawn cell
// is drawn white, a seen one then once more in blue.
struct CellsDrawn {
  size_t seen = 0;
  size_t unseen = 0;
};

CellsDrawn CellsOf(const std::vector<SpriteDraw>& sprites, const std::string& pack) {
  size_t white = 0, blue = 0;
  for (const SpriteDraw& sprite : sprites) {
    if (!sprite.texture.starts_with(pack)) continue;
    white += sprite.color == White ? 1 : 0;
    blue += sprite.color == SeenBlue ? 1 : 0;
  }
  return {blue, white - blue};
}

TEST(AreaMapItem, TheTowersMapRevealsTheTowersUnseenCellsAndNothingOfTheWell) {
  const struct {
    const char* map;
    bool owned;
    const char* pack;  // the textures of the map's cells
    bool revealed;
  } cases[] = {
      {"dun03_00_01.bmap", true, "towermini.ptx/tower1", true},
      {"dun03_00_01.bmap", false, "towermini.ptx/tower1", false},
      {"dun01_01_00.bmap", true, "tdmini.ptx/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.map) + (c.owned ? " with" : " without") + " the tower's map");
    HeadlessGame game;
    ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
    GetEventManager()->SetGlobalFlag(AmbushGate, 1);
    if (c.owned) ASSERT_TRUE(GetItemManager()->AddToBag(GetItemManager()->CreateItem(TowerMap)));
    field_steps::Request(game, SceneDungeon, c.map);
    game.Step(3);
    ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();

    game.PressKey(FieldMapKey);
    game.Step(1);
    game.ReleaseKey(FieldMapKey);
    game.Step(1);
    EXPECT_TRUE(GetMapWindow()->IsOpen());
    const CellsDrawn cells = CellsOf(game.Sprites(), c.pack);
    EXPECT_GT(cells.seen, 0u) << "the cells about the arrival";
    EXPECT_EQ(cells.unseen, c.revealed ? TowerFirstFloorCells - cells.seen : 0) << "the rest of the floor";
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
