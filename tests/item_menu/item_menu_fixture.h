// The item menu in tk00 on the sample game: a started game, a hero held by the
// event manager over a scene frame, and the menu command pushed directly and
// driven as a field loop drives it (the pad word on the device, the shared
// tracker, then the command). Lists are read as (text, alpha, x, y) rows and
// the sound effects asked for are recorded.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Item/TItemManager.h"
#include "Menu/TMainMenu.h"
#include "VTL/smart_ptr.h"
#include "support/game/headless_game.h"
#include "support/game/requested_sounds.h"

namespace menu_test {

using vorn_test::TakeRequestedSe;

using vornSDK::VTL::smart_ptr;

inline constexpr uint32_t Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
inline constexpr uint32_t Confirm = 0x10, Cancel = 0x20, MenuButton = 0x40;
inline constexpr uint32_t PreviousView = 0x200, NextView = 0x400;

struct Row {
  std::string text;
  float alpha;
  float x, y;
};

class ItemMenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh menu; `dungeon` makes the hero a dungeon hero and the field kind 0.
  TMainMenu& Open();
  TMainMenu& Menu() const { return *menu; }
  // One frame with the pad word held; answers the command's result.
  bool Frame(uint32_t word = 0);
  // Frames with nothing held until the menu waits for input in a loop state
  // with no move left, or has ended (at most 200).
  void Settle();
  bool IsWaiting() const;
  // A press of the word for one frame, a frame with it let go, then Settle.
  void Press(uint32_t word);
  // Open, then through the top screen into the category's list, settled.
  void OpenCategory(size_t category);
  // ... and into the action menu of the row.
  void OpenActions(size_t category, size_t row);

  // The bag emptied (equipment unworn), then items of the ids, in order;
  // answers their serials.
  std::vector<uint32_t> Bag(std::initializer_list<uint32_t> ids);
  TItem& Item(uint32_t serial) const { return *GetItemManager()->GetItem(serial); }
  // The dungeon hero in place of the town hero, with field kind 0.
  void InDungeon();

  std::vector<Row> Texts(const std::string& list) const;
  std::vector<Row> Windows(const std::string& list) const;
  // Whether the window shows the sprite of that name.
  static bool Shows(const TMenuWindow& window, const std::string& sprite);

  std::unique_ptr<vorn_test::HeadlessGame> game;
  smart_ptr<vornSDK::DX8::CFrame> scene;
  smart_ptr<TCharacter> hero;
  smart_ptr<TMainMenu> menu;
};

}  // namespace menu_test
