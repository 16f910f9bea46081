// The story trace's lines of the facilities' work, read from the game as it
// changes: an item into storage and back, a rise of durability (a repair, a
// wear not shown), a stone set into a socket, the class, and a request
// accepted, then cancelled or rewarded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/codepage.h>

#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "Quest/TQuestManager.h"
#include "Status/TStatusManager.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"
#include "support/replay/event_trace.h"

namespace {

using vorn_test::EventTrace;

// The lines after the frame, without their frame numbers.
std::vector<std::string> After(EventTrace& trace, vorn_test::HeadlessGame& game, uint64_t frame) {
  const size_t seen = trace.Lines().size();
  game.Step();
  trace.Observe(game, frame);
  std::vector<std::string> added;
  for (size_t k = seen; k < trace.Lines().size(); ++k) {
    const std::string& line = trace.Lines()[k];
    added.push_back(line.substr(line.find(": ") + 2));
  }
  return added;
}

uint32_t InBag(uint32_t itemId) {
  for (const auto& [serial, item] : GetItemManager()->GetBag()) {
    if (item->itemId == itemId) return serial;
  }
  return 0;
}

TEST(FacilityTrace, StorageRepairsSocketsTheClassAndRequestsShowAsTheyChange) {
  vorn_test::HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  // The new game's soldier's sword and gold ring; a polishing stone as if bought.
  ASSERT_TRUE(GetItemManager()->AddToBag(GetItemManager()->CreateItem(5003)));
  EventTrace trace(EventTrace::Options{false, false, false, true});
  uint64_t frame = 0;
  After(trace, game, frame++);
  TItemManager& items = *GetItemManager();
  const uint32_t ring = InBag(4105), sword = InBag(3250), stone = InBag(5003);
  ASSERT_NE(ring, 0u);
  ASSERT_NE(sword, 0u);
  ASSERT_NE(stone, 0u);
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  TQuestManager& quests = *GetQuestManager();

  using Lines = std::vector<std::string>;
  ASSERT_TRUE(items.MoveToStorage(ring));
  EXPECT_EQ(After(trace, game, frame++), (Lines{"bag - 4105", "storage + 4105"}));
  ASSERT_TRUE(items.MoveToBag(ring));
  EXPECT_EQ(After(trace, game, frame++), (Lines{"bag + 4105", "storage - 4105"}));

  TItem& blade = *items.GetItem(sword);
  const uint32_t full = blade.GetDurability();
  blade.AddDurability(-5);
  EXPECT_EQ(After(trace, game, frame++), Lines{}) << "a wear is not shown";
  blade.AddDurability(5);
  EXPECT_EQ(After(trace, game, frame++),
            Lines{"durability 3250 " + std::to_string(full) + "/" + std::to_string(blade.GetMaxDurability()) + " (+5)"});

  int lower = 0;
  while (lower < TItem::SocketCount && blade.lowerSockets[lower] == 0) ++lower;
  ASSERT_LT(lower, TItem::SocketCount) << "an open lower socket";
  blade.lowerSocketSerials[lower] = stone;
  EXPECT_EQ(After(trace, game, frame++), Lines{"socket 3250 lower " + std::to_string(lower) + " = 5003"});

  hero.ChangeClass(0x2);
  const Lines changed = After(trace, game, frame++);
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back(), "class 0x2 " + platform::Utf8FromCp932(hero.GetCurrentClass().name));

  quests.AcceptQuest(1);
  EXPECT_EQ(After(trace, game, frame++), Lines{"request 1 accepted"});
  quests.CancelQuest();
  EXPECT_EQ(After(trace, game, frame++), Lines{"request 1 cancelled"}) << "the bread was not held";
  quests.AcceptQuest(1);
  ASSERT_TRUE(items.AddToBag(items.CreateItem(1)));
  EXPECT_EQ(After(trace, game, frame++), (Lines{"bag + 1", "request 1 accepted"}));
  quests.GiveReward();
  const Lines paid = After(trace, game, frame++);
  ASSERT_FALSE(paid.empty());
  EXPECT_EQ(paid.back(), "request 1 rewarded");
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
