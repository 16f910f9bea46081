// How the game's start ends where the machine lacks something. Without a
// sound output it runs on in silence and says so, on the terminal and in its
// log; without its archives it ends after its failure's box with a failure's
// exit status, the box naming the program as the desktop writes paths.
#include <gtest/gtest.h>

#include <platform/codepage.h>
#include <platform/paths.h>

#include <string>

#include "game_program.h"

namespace {

using game_entry::ReadFile;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(StartOutcome, WithoutASoundOutputTheGameRunsInSilenceAndSaysSo) {
  game_entry::GameCopy game;
  const auto errors = game.Root() / "stderr.txt";
  const pid_t running = game.Launch(errors, "no_such_driver");
  ASSERT_TRUE(game.WaitForSaveFolder(running, errors)) << ReadFile(errors);
  kill(running, SIGTERM);
  EXPECT_EQ(game.Wait(running), 0) << ReadFile(errors);
  const std::string said = ReadFile(errors);
  const std::string notice = "platform: DirectSoundCreate8: no sound output opens";
  EXPECT_EQ(Count(said, notice), 1u) << said;
  EXPECT_EQ(said.find("message box"), std::string::npos) << said;
  const std::string log = game.Log();
  EXPECT_EQ(Count(log, notice), 1u) << log;
  EXPECT_EQ(log.find("DirectSoundの初期化に失敗しました"), std::string::npos) << log;
  EXPECT_NE(log.find("every manager released"), std::string::npos) << "the game ran and ended cleanly";
}

TEST(StartOutcome, WithoutItsArchivesTheGameEndsAfterItsBoxWithAFailure) {
  game_entry::GameCopy game;
  std::filesystem::remove_all(game.Main() / "cr");
  const auto errors = game.Root() / "stderr.txt";
  EXPECT_EQ(game.Wait(game.Launch(errors)), 1);
  const std::string said = ReadFile(errors);
  const size_t box = said.find("platform: message box [exception CatchHandler");
  ASSERT_NE(box, std::string::npos) << said;
  EXPECT_NE(said.find(platform::Utf8FromCp932("初期化処理が失敗しました。"), box), std::string::npos) << said;
  // The box names the program natively; the log keeps the program's own form.
  const std::string program = std::filesystem::canonical(game.Main() / "tk00.exe").string();
  EXPECT_NE(said.find("module : " + program, box), std::string::npos) << said;
  const std::string log = game.Log();
  EXPECT_NE(log.find("ﾘｿｰｽの初期化に失敗しました"), std::string::npos) << log;
  EXPECT_NE(log.find("module : " + platform::WindowsPath(program)), std::string::npos) << log;
}

}  // namespace
