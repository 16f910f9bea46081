// Request tests: the request table written by the project's writer and
// mounted as the game's file systems with empty battle tables, an empty item
// manager to which each test files the item records it needs, the hero at a
// level and class, and the shared generator scripted where a draw matters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Item/TItemManager.h"
#include "Quest/TQuestManager.h"
#include "formats/quest_table_writer.h"
#include "support/temp_dir.h"

namespace quest_test {

class QuestTest : public ::testing::Test {
 protected:
  QuestTest();
  ~QuestTest() override;

  // Files a record of the id (an ordinary item unless the kind says).
  void Record(uint32_t id, uint32_t kind = TItem::KindGeneral);
  void Hero(uint32_t level, uint32_t classBit = 0x1);
  // A row of the id at the level with the texts (the reward's items and
  // money appended by the reader from `items` and `money`).
  vorn_tools::QuestTableRow& Row(uint32_t id, uint32_t level, const std::string& board = "",
                                 const std::string& cls = "", const std::string& clear = "",
                                 const std::string& reward = "");
  // Mounts the table and makes the manager the game's way (its first board
  // drawn from whatever the generator gives).
  TQuestManager& Load();
  // The item ids of the bag, in serial order.
  std::vector<uint32_t> BagIds() const;
  uint32_t AddToBag(uint32_t id);
  uint32_t AddToStorage(uint32_t id);

  std::vector<vorn_tools::QuestTableRow> rows;
  TItemManager* items = nullptr;
  vorn_test::TempDir dir;
  int archives = 0;
};

}  // namespace quest_test
