// The added-effect and magic-effect tables read from their files.
#include <gtest/gtest.h>

#include "HitEffect/TEffectTable.h"
#include "formats/battle_table_writer.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace battle_test {
namespace {

using namespace vorn_tools;

TEST(EffectTableTest, NamesTakeIdsInOrderOfFirstAppearanceAndMissingKeysGiveEmptyRows) {
  std::vector<AddEffectTableRow> added;
  // Nine rows share the name "bt00.ani", so "mon00.ani" is met only in the tenth row and still
  // takes id 2: ids count distinct names, not rows.
  for (uint8_t motion = 0; motion < 9; ++motion) added.push_back({"bt00.ani", motion, 1, 100u + motion});
  added.push_back({"mon00.ani", 2, 3, 200});
  added.push_back({"bt00.ani", 0, 1, 300});  // the same key again: the later wins
  // The direction has length 2, so a normalised 1.0 can be told from a value kept as read.
  added.back().direction = {0, 0, 2};
  MagicEffectTableRow magic;
  magic.magicKey = 5;
  magic.keyNumber = 2;
  magic.effectId = 400;
  magic.direction = {0, 0, 2};
  vorn_test::TempDir dir;
  auto fileSystems = vorn_test::OpenArchiveFileSystems(
      dir, {{"AddEffect.tbl", MakeAddEffectTable(added)}, {"MagicEffect.tbl", MakeMagicEffectTable({magic})}});
  TEffectTable table(*fileSystems);

  EXPECT_EQ(table.FindIdByName("bt00.ani"), 1);
  EXPECT_EQ(table.FindIdByName("mon00.ani"), 2) << "first met in row 10: the next free id";
  EXPECT_EQ(table.FindIdByName("none.ani"), 0);
  // The key packs the name's id from bit 16 up, the motion in bits 8 to 15 and the row's third
  // column in the low byte, here 65536 + 0 + 1 = 65537.
  const TAddEffectRow& again = table.GetAddEffect((1u << 16) | (0 << 8) | 1);
  EXPECT_EQ(again.effectId, 300u);
  EXPECT_FLOAT_EQ(again.direction.z, 1.0f) << "added-effect directions are normalised";
  EXPECT_EQ(table.GetAddEffect((2u << 16) | (2 << 8) | 3).effectId, 200u);
  // 0x7777 has nothing above bit 15, so its name part is 0, the id an unknown name gets.
  EXPECT_EQ(table.GetAddEffect(0x7777).effectId, 0u) << "the key-0 row";

  EXPECT_FLOAT_EQ(table.GetMagicEffect(5, 2).direction.z, 2.0f) << "magic directions as read";
  EXPECT_EQ(table.GetMagicEffect(5, 3).effectId, 0u);
  EXPECT_EQ(table.GetMagicEffect(6, 2).effectId, 0u);
}

}  // namespace
}  // namespace battle_test
