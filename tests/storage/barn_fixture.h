// The storage keeper's menu in tk00 on the sample game: a new game in the
// town, the bag and storage filled through the item manager, the keeper's
// script started as the counter starts it, and the menu run by the town loop
// in the main queue, the pad played frame by frame. Lists are read as (text
// or name, alpha, x, y) rows and the sound effects asked for are recorded.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Item/TItemManager.h"
#include "Storage/TBarnMenu.h"
#include "support/game/headless_game.h"
#include "support/game/requested_sounds.h"

namespace barn_test {

using vorn_test::TakeRequestedSe;

inline constexpr uint32_t Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
inline constexpr uint32_t Decide = 0x10, Cancel = 0x20, Third = 0x40, Check = 0x80, PageLeft = 0x200, PageRight = 0x400;
inline constexpr uint32_t CounterObject = 114;
// Item ids of the sample tables: a sword (剣), a dagger (短), a katana (刀), a
// ring, body armour, gloves, a plain item, a stone, a socket item, a key.
inline constexpr uint32_t Sword = 3200, LongSword = 4110, Dagger = 3000, Katana = 4900, Ring = 4103, Body = 15050,
                          Gloves = 15100, Herb = 1, Stone = 5001, Drill = 5101, Letter = 9701;
// Categories of the menu: 0 weapons, 1 rings, 2 armour, 3 items.
inline constexpr size_t Weapons = 0, Rings = 1, Armour = 2, Items = 3;

struct Row {
  std::string text;
  float alpha;
  float x, y;
};

class BarnTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The bag (equipment taken off) or storage emptied, then items of the ids
  // put there in order; answers their serials.
  std::vector<uint32_t> Bag(std::initializer_list<uint32_t> ids);
  std::vector<uint32_t> Store(std::initializer_list<uint32_t> ids);
  // `count` items of the id added to the bag or storage.
  std::vector<uint32_t> AddToBag(uint32_t id, size_t count);
  std::vector<uint32_t> AddToStorage(uint32_t id, size_t count);
  TItem& Item(uint32_t serial) const { return *GetItemManager()->GetItem(serial); }

  // In place of SetUp's new game: the sample save loaded from the title into
  // the town of the keeper's counter.
  void StartInTheSampleSave();
  // The check button beside the counter (object 114 of the town); the menu
  // the script queued, settled in its top menu.
  TBarnMenu& OpenAtTheCounter();
  // The keeper's script started; the frame it ran in is stepped.
  TBarnMenu& Open();
  // The menu the last Open queued until it has ended, or null.
  TBarnMenu* Menu() const;
  // The menu among the commands made from the serial on; throws when none is.
  void FindMenu(uint32_t firstSerial);
  // One frame with the pad word held (let go after it).
  void Frame(uint32_t word = 0);
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Frames with nothing held until the menu waits for input with no slide
  // pending, or has ended (at most 300).
  void Settle();
  bool IsWaiting() const;
  // The word for one frame, a frame with it let go, Settle, and the idle
  // frame that takes the cursor's row.
  void Press(uint32_t word);
  // Opened and settled in the top menu; then into the category's side
  // choice; then into the bag's or the storage's list.
  TBarnMenu& OpenTop();
  TBarnMenu& OpenSides(size_t category);
  TBarnMenu& OpenBagList(size_t category);
  TBarnMenu& OpenStorageList(size_t category);

  std::vector<Row> Texts(const std::string& list) const;
  std::vector<Row> Windows(const std::string& list) const;
  // The ids of the list's windows (a row window's id is its item's serial).
  std::vector<uint32_t> Ids(const std::string& list) const;
  // Where the menu cursor glides to.
  static std::pair<float, float> CursorTarget();
  static float MarkerAlpha(size_t marker);
  static bool Shows(const TMenuWindow& window, const std::string& sprite);

  std::unique_ptr<vorn_test::HeadlessGame> game;
  bool menuOpened = false;
  uint32_t menuSerial = 0;
};

}  // namespace barn_test
