// The status window, its pages and the quick status view in tk00 on the sample
// game: a new game in the town loop, the pause menu started by the field as
// the player starts it (pad button 0x100, or F2 for the quick view) and driven
// by the game's own frames. Lists are read as (text, alpha, x, y) rows and
// the sound effects asked for are recorded.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Menu/TPauseMenu.h"
#include "support/game/headless_game.h"

namespace status_test {

inline constexpr uint32_t Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
inline constexpr uint32_t Confirm = 0x10, Cancel = 0x20, PauseButton = 0x100;
inline constexpr int F2 = 0x71;

struct Row {
  std::string text;
  float alpha;
  float x, y;
};

class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Exactly these passives in force (ids 1 to 34); the menu reads them when
  // it is made.
  static void SetPassives(std::initializer_list<uint32_t> ids);
  static void SetPassiveCount(size_t count);

  // The pause button pressed in the field; frames until the top screen waits
  // for input. Null when no pause menu came.
  TPauseMenu* OpenPauseMenu();
  // F2 pressed in the field for one frame; the quick view that it started.
  TPauseMenu* OpenQuickView();
  // From the waiting top screen into the status window, waiting on page 0.
  TPauseMenu* OpenStatusWindow();
  // One frame with the pad word held (nothing held afterwards).
  void Frame(uint32_t word = 0);
  // Frames with nothing held until the menu waits in a loop state with no
  // move left, or has ended (at most 200).
  void Settle();
  bool IsWaiting() const;
  // A press for one frame, then Settle.
  void Press(uint32_t word);

  std::vector<Row> Texts(const std::string& list) const;
  std::vector<Row> Windows(const std::string& list) const;
  static bool Shows(const TMenuWindow& window, const std::string& sprite);
  // The sound effects asked for since the last call.
  std::vector<uint32_t> TakeSe();

  std::unique_ptr<vorn_test::HeadlessGame> game;
  // The running menu; valid while it has not ended (the queue deletes it).
  TPauseMenu* menu = nullptr;
  uint32_t menuSerial = 0;

 private:
  TPauseMenu* FindMenu() const;
};

}  // namespace status_test
