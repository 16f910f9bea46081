// Shop tests: the shop tables written by the project's writer and mounted as
// the game's file systems with empty battle tables, an empty item manager to
// which each test files the item records it needs, and the hero at a level.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Item/TItemManager.h"
#include "Shop/TShopManager.h"
#include "formats/shop_table_writer.h"
#include "support/temp_dir.h"

namespace shop_test {

class ShopTest : public ::testing::Test {
 protected:
  ShopTest();
  ~ShopTest() override;

  // Files a record of the id and kind (no ranges: its making draws once,
  // for the durability).
  void Record(uint32_t id, uint32_t kind, uint32_t requiredLevel = 1, uint32_t price = 100);
  void HeroLevel(uint32_t level);
  // Mounts the tables and makes the manager the game's way.
  TShopManager& Load();
  // The item ids of a shop's stock, in serial order.
  std::vector<uint32_t> StockIds(uint32_t shopId) const;

  std::vector<vorn_tools::ShopTableRow> shops;
  std::vector<vorn_tools::ShopExpTableRow> levels;
  std::vector<vorn_tools::ShopGuardTableRow> guards;
  TItemManager* items = nullptr;
  vorn_test::TempDir dir;
  int archives = 0;
};

}  // namespace shop_test
