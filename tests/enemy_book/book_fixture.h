// The monster book in tk00 on the sample game: a new game in the town, the
// monster table replaced by kinds made from the sample's first monster (its
// model and motions) with chosen book numbers and defeats, and the book
// opened by its event command over the town. Lists are read as (text, alpha,
// x, y) rows; the sound effects asked for are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Screen/TEnemyBookLoop.h"
#include "Status/TMonsterData.h"
#include "support/game/headless_game.h"
#include "support/game/requested_sounds.h"

namespace book_test {

using vorn_test::TakeRequestedSe;

inline constexpr uint32_t Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
inline constexpr uint32_t Confirm = 0x10, Cancel = 0x20;
inline constexpr uint32_t TurnRight = 0x200, TurnLeft = 0x400;

struct Kind {
  uint32_t monsterId;
  uint32_t bookNumber;
  uint16_t defeats = 0;
};

struct Row {
  std::string text;
  float alpha;
  float x, y;
};

class BookTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The monster table and the book of these kinds alone; `shape` changes
  // each record after it is copied from the sample's monster 1.
  void Kinds(const std::vector<Kind>& kinds, void (*shape)(TMonsterData&) = nullptr);
  TMonsterData& Monster(uint32_t monsterId) const;
  // The book's event command run; one frame of the book.
  TEnemyBookLoop& Open();
  TEnemyBookLoop* Book() const { return game->FrontLoop<TEnemyBookLoop>(); }
  // Frames with nothing held until the book browses with no move left (at
  // most 200).
  void Settle();
  // Opened and settled.
  TEnemyBookLoop& OpenSettled();
  // The word held for one frame, then let go, then settled.
  void Press(uint32_t word);
  // Frames with the word held.
  void Hold(uint32_t word, int frames);

  std::vector<Row> Texts(const std::string& list) const;
  std::vector<std::string> RowTexts() const;
  float ArrowAlpha(size_t arrow) const;

  std::unique_ptr<vorn_test::HeadlessGame> game;
  // The sample's first monster, which every kind is made from.
  TMonsterData sampleMonster;
};

}  // namespace book_test
