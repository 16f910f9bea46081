// The start-up settings build the field manager from the sample game's
// tables; a table taken out of the archive stops the start, naming the file.
#include <gtest/gtest.h>

#include <string>

#include "Field/TFieldManager.h"
#include "support/game/headless_game.h"
#include "support/game/start_failure.h"

namespace {

using vorn_test::HeadlessGame;

TEST(FieldStart, TheFieldManagerIsBuiltFromTheSampleTables) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  TFieldManager* fields = GetFieldManager();
  EXPECT_EQ(fields->GetFieldRecords()->count("dun01_01_00.bmap"), 1u);
  EXPECT_EQ(fields->SetCurrentMap("id_00.bmap")->music, "bgm01.ogg");
  EXPECT_EQ(fields->GetTreasureList()->size(), 7u);
  EXPECT_NE(fields->GetTreasureBox(1), nullptr);
  EXPECT_EQ(fields->GetExtraBosses().size(), 1u);
  EXPECT_EQ(game.Close(), 0);
}

TEST(FieldStart, ATableTakenOutOfTheArchiveStopsTheStartNamingIt) {
  for (const char* table : {"Field.tbl", "ExtraBoss.tbl", "PopPoint.tbl"}) vorn_test::ExpectStartStoppedNaming(table);
}

}  // namespace
