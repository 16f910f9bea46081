/*
 * Starts a game whose main archive lacks one table and checks the refusal in the start's result,
 * the log and the first message box.
 */
#include "support/game/start_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game/headless_game.h"

namespace vorn_test {

void ExpectStartStoppedNaming(const char* table) {
  HeadlessGame::Options options;
  options.prepare = [table](const std::filesystem::path& folder) {
    RemoveFromArchive(folder / "cr" / "main.cr", {table});
  };
  HeadlessGame game(options);
  EXPECT_FALSE(game.Start()) << table;
  const std::string log = game.Log();
  EXPECT_NE(log.find(std::string("NotFound ") + table), std::string::npos) << log;
  const auto boxes = game.Boxes().Boxes();
  // An assertion, because the next line reads boxes[0] and needs at least one box.
  ASSERT_FALSE(boxes.empty()) << table;
  EXPECT_NE(boxes[0].text.find("初期化処理が失敗しました。"), std::string::npos) << table;
}

}  // namespace vorn_test
