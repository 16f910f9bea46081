// One running copy per program path: a second start ends at once without a
// word, and the first one goes on until it is asked to close (here by
// SIGTERM, which closes its window), ending cleanly.
#include <gtest/gtest.h>

#include <string>

#include "game_program.h"

namespace {

using game_entry::ReadFile;

TEST(SingleInstance, ASecondCopyEndsAtOnceAndTheFirstEndsCleanlyOnClose) {
  game_entry::GameCopy game;
  const pid_t first = game.Launch(game.Root() / "first.txt");
  ASSERT_TRUE(game.WaitForSaveFolder(first, game.Root() / "first.txt")) << ReadFile(game.Root() / "first.txt");
  const pid_t second = game.Launch(game.Root() / "second.txt");
  EXPECT_EQ(game.Wait(second), 0);
  EXPECT_EQ(ReadFile(game.Root() / "second.txt").find("message box"), std::string::npos)
      << "the second copy shows nothing";
  EXPECT_EQ(kill(first, 0), 0) << "the first copy runs on";
  kill(first, SIGTERM);
  EXPECT_EQ(game.Wait(first), 0) << ReadFile(game.Root() / "first.txt");
  // Its shut-down released the managers: the last release step ran.
  EXPECT_NE(game.Log().find("every manager released"), std::string::npos);
}

}  // namespace
