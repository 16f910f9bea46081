// The sample save loaded: the pause menu shows its play time of more than a
// day and its options.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "pause_menu_fixture.h"
#include "sample_world/sample_game_writer.h"

namespace pause_test {
namespace {

class SampleSaveMenuTest : public PauseMenuTest {
 protected:
  // Stands in for the base SetUp and does not call it, because the game must be built with a
  // callback that puts the save into its folder. The callback holds its own copy of the path.
  void SetUp() override {
    const std::filesystem::path save =
        vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");
    game = std::make_unique<vorn_test::HeadlessGame>(vorn_test::HeadlessGame::Options{
        [save](const std::filesystem::path& folder) {
          std::filesystem::create_directories(folder / "save");
          std::filesystem::copy_file(save, folder / "save" / "save00.dat");
        }});
  }
};

TEST_F(SampleSaveMenuTest, TheLoadedSaveShowsItsPlayTimeInDaysAndItsOptions) {
  ASSERT_TRUE(game->Start());
  game->Step(1);
  ASSERT_TRUE(LoadGame()) << game->Log();
  // 24 * 60 * 60 * 1000 = 86,400,000, one day in milliseconds.
  EXPECT_GE(PlayTime, 86'400'000u);
  // The town is requested directly, since EnterField would begin a new game over the loaded one.
  field_steps::Request(*game, 1, field_steps::TownMap);
  game->Step(2);
  ASSERT_NE(game->FrontLoop<TTownLoop>(), nullptr) << game->Log();
  Open();
  Settle();
  // The line shows the saved time plus what the clock has run since PlayTimeStart; no frame runs
  // between drawing and comparing.
  EXPECT_EQ(Texts("loot").back().text, FormatPlayTime(PlayTime + (game->Clock() - PlayTimeStart)));
  EXPECT_NE(Texts("loot").back().text.find("日"), std::string::npos);
  Press(Down);
  Press(Down);
  Frame(Confirm);
  Settle();
  const std::vector<Row> lines = Texts("opt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "ミニマップ表示        回転式");
  EXPECT_EQ(lines[1].text, "ヘルプウィンドウ表示      OFF");
}

}  // namespace
}  // namespace pause_test
