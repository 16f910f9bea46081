// The pause menu in tk00 on the sample game: a new game in the town (or the
// first dungeon floor), the pause button or F2 played on the pad and the
// keyboard, and the menu run by the field loop in the main queue as in the
// game. Lists are read as (text or name, alpha, x, y) rows and the sound
// effects asked for are recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Menu/TPauseMenu.h"
#include "support/game/headless_game.h"
#include "support/game/requested_sounds.h"

namespace pause_test {

using vorn_test::TakeRequestedSe;

inline constexpr uint32_t Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
inline constexpr uint32_t Confirm = 0x10, Cancel = 0x20, PauseButton = 0x100;
inline constexpr int F2 = 0x71;

struct Row {
  std::string text;
  float alpha;
  float x, y;
};

class PauseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new game in the town loop (true) or the first dungeon floor (false).
  bool EnterField(bool town = true);
  // One frame with the pad word held (and let go after it).
  void Frame(uint32_t word = 0);
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // The pause button pressed for a frame, then frames until the menu's
  // first state has run once; answers the menu.
  TPauseMenu& Open();
  // The menu the last Open or OpenQuick started (alive while the event
  // manager keeps it), or null.
  TPauseMenu* Menu() const;
  // Frames with nothing held until the menu waits in a loop state with no
  // move left, or has ended (at most 200); answers how many ran.
  int Settle();
  bool IsWaiting() const;
  // A press of the word for one frame, a frame with it let go, then Settle.
  void Press(uint32_t word);

  std::vector<Row> Texts(const std::string& list) const;
  std::vector<Row> Windows(const std::string& list) const;

  std::unique_ptr<vorn_test::HeadlessGame> game;
  uint32_t menuSerial = 0;
};

}  // namespace pause_test
