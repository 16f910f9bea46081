// The start-up settings build the field manager from the sample game's
// tables; a table taken out of the archive stops the start, naming the file.
#include <gtest/gtest.h>

#include <string>

#include "Field/TFieldManager.h"
#include "support/game/headless_game.h"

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
  for (const char* table : {"Field.tbl", "ExtraBoss.tbl", "PopPoint.tbl"}) {
    HeadlessGame::Options options;
    options.prepare = [table](const std::filesystem::path& folder) {
      vorn_test::RemoveFromArchive(folder / "cr" / "main.cr", {table});
    };
    HeadlessGame game(options);
    EXPECT_FALSE(game.Start()) << table;
    const std::string log = game.Log();
    EXPECT_NE(log.find(std::string("NotFound ") + table), std::string::npos) << log;
    const auto boxes = game.Boxes().Boxes();
    ASSERT_FALSE(boxes.empty()) << table;
    EXPECT_NE(boxes[0].text.find("初期化処理が失敗しました。"), std::string::npos);
  }
}

}  // namespace
