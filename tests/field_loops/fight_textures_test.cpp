// A fight on the first dungeon floor (30 slimes, 50 dropped items), as the
// slice's frame benchmark draws it: the sample's draw orders keep the draws
// that share a texture in a row, since every texture change costs the
// software rasteriser a copy of its whole fragment state.
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Common/vornRandom.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

// The stage-0 texture of each draw of one frame, in order.
std::vector<std::string> FrameTextures(TBattleLoop& dungeon) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  hero.SetHp(hero.GetMaxHp());
  platform::ClearD3DCalls();
  dungeon.GuardedUpdate();
  dungeon.Draw();
  std::vector<std::string> textures;
  for (const platform::D3DDraw& draw : platform::D3DDraws()) textures.push_back(draw.state.textures[0]);
  return textures;
}

TEST(FightTextures, AFightOfThirtySlimesAndFiftyDropsChangesTexturesSeldom) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game));
  vornSDK::Common::GetRandom().Seed(1);
  TBattleLoop dungeon(&game.Game(), DungeonMap, 0);
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  // All of it along the north way ahead of the hero as he arrives.
  for (int i = 0; i < 30; ++i) objects->SpawnEnemyInArea(1, 1, {4, 0, -6}, {12, 0, 0}, {0, 0, 1}, nullptr);
  for (int i = 0; i < 50; ++i) {
    const auto item = GetItemManager()->CreateItem(1001 + i % 5);
    objects->DropItem(item->serial, {4.0f + (i % 10) * 1.1f, 0.0f, -0.8f - (i / 10) * 1.1f}, {0, 1, 0});
  }
  for (int frame = 0; frame < 10; ++frame) FrameTextures(dungeon);

  const std::vector<std::string> textures = FrameTextures(dungeon);
  ASSERT_GT(textures.size(), 150u) << "the slimes, the drops, their shadows, the map and the interface";
  size_t changes = 0;
  std::map<std::string, int> runs;  // rows of draws with one texture, by texture
  std::string order;
  for (size_t i = 0; i < textures.size(); ++i) {
    if (i > 0 && textures[i] == textures[i - 1]) continue;
    ++changes;
    ++runs[textures[i]];
    order += " " + textures[i];
  }
  // Each texture of the interface and the map changes once or twice; the
  // shadows, the slimes and the drops must not interleave (60 and more).
  EXPECT_LE(changes, 45u) << "textures in the order drawn:" << order;
  int widest = 0;
  for (const auto& [texture, count] : runs) widest = std::max(widest, count);
  EXPECT_LE(widest, 4) << "a texture drawn by turns with others:" << order;
  GetFieldManager()->LeaveMap();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
