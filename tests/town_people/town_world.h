// The square as its scripts expect it: every person the street's talks and
// routes name, the scholars' rooms' people and an object with a trigger of
// its own (50100), all figures with a check-button trigger of the person model standing in rows away
// from the hero in the middle; and every event point the routes, gates and
// guards name, each a step east of the last.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "support/script/script_kit.h"

namespace town_test {

inline const std::vector<uint32_t> People = {
    50001, 50002, 51001, 50008, 50009, 50010, 50011, 50012, 50014, 50018, 50019, 50020, 50022, 50024,
    50026, 51004, 51005, 51006, 51007, 51008, 51009, 51010, 51011, 51012, 52004, 52005, 52006, 52007,
    52008, 52009, 52010, 52011, 52012, 52013, 53001, 53002, 50100};

// The square with the people given (all of them by default): a played
// scene keeps to the few it needs, so that its frames stay cheap.
inline script_kit::ScriptWorld World(const std::vector<uint32_t>& people = People) {
  script_kit::ScriptWorld world;
  for (size_t k = 0; k < people.size(); ++k) {
    const float x = 23.0f + 2.0f * static_cast<float>(k % 10);
    const float z = -28.0f + 2.0f * static_cast<float>(k / 10);
    script_kit::WorldFigure figure = script_kit::Figure(people[k], {x, 0, z});
    figure.triggerKind = 7;  // the check button, as the square's people
    world.figures.push_back(figure);
  }
  // Each series on a circle of radius 4.5 round the hero, its points about
  // two apart, so that a walker's turn takes it onto the next; the circle
  // keeps clear of the well behind the start, which walkers go round.
  auto points = [&world](uint32_t from, uint32_t to, float phase) {
    for (uint32_t id = from; id <= to; ++id) {
      const float angle = phase + 0.45f * static_cast<float>(id - from);
      world.points.push_back({id, {32.0f + 4.5f * std::cos(angle), 0, -32.0f + 4.5f * std::sin(angle)}, {1, 0, 0}});
    }
  };
  points(1, 2, 0.0f);
  points(10, 11, 1.0f);
  points(17, 17, 2.0f);
  points(1000, 1013, 0.2f);
  points(2000, 2022, 0.4f);
  points(2100, 2116, 0.6f);
  points(2200, 2211, 0.8f);
  points(3000, 3007, 1.2f);
  points(3100, 3111, 1.4f);
  points(3200, 3205, 1.6f);
  return world;
}

// Where a test puts an item.
enum class Held { None, Bag, Storage };

// Flags and items, for the fixtures below.
class TownTest : public testing::Test {
 protected:
  static void SetFlag(uint32_t id, uint16_t value) { GetEventManager()->SetGlobalFlag(id, value); }
  static uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
  static void ClearFlags(std::initializer_list<uint32_t> ids) {
    for (const uint32_t id : ids) SetFlag(id, 0);
  }

  // The item held where asked (made once, moved between bag and storage).
  static void Hold(uint32_t itemId, Held where) {
    TItemManager& items = *GetItemManager();
    uint32_t serial = 0;
    for (const auto& [s, item] : items.GetBag()) {
      if (item->itemId == itemId) serial = s;
    }
    if (serial == 0) {
      for (const auto& [s, item] : items.GetStorage()) {
        if (item->itemId == itemId) serial = s;
      }
    }
    if (serial != 0) items.RemoveFromInventory(serial);
    if (where == Held::None) return;
    serial = items.CreateItem(itemId)->serial;
    ASSERT_TRUE(items.AddToBagBySerial(serial));
    if (where == Held::Storage) ASSERT_TRUE(items.MoveToStorage(serial));
  }
};

// The whole square, for scripts observed through the filing log.
class TownWorldTest : public TownTest {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, World())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  vorn_test::HeadlessGame game{World().GameOptions()};
};

// A scene played frame by frame, in a square of the few people it needs
// (the test makes its game with Enter).
class TownPlayTest : public TownTest {
 protected:
  void TearDown() override {
    if (game) EXPECT_EQ(game->Close(), 0);
  }
  vorn_test::HeadlessGame& Enter(const std::vector<uint32_t>& people) {
    game = std::make_unique<vorn_test::HeadlessGame>(World(people).GameOptions());
    EXPECT_TRUE(script_kit::EnterWorld(*game, World(people))) << game->Log();
    return *game;
  }

  std::unique_ptr<vorn_test::HeadlessGame> game;
};

// Texts the game says exactly (the pause rule does not hold them).
inline const std::vector<std::string> ExactTexts = {"続きを聞こう", "その話は聞きたくない", "ジウバを雇いますか？"};

}  // namespace town_test
