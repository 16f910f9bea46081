// The shop menu in tk00 on the sample game: a started game and a shop menu
// command made directly and driven as the event queue drives it (the pad word
// on the device, the shared tracker, the command, then the message window's
// own queue). Stocks are set by the tests; lists are read as rows.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Item/TItemManager.h"
#include "Shop/TBuildUpMenu.h"
#include "Shop/TShopManager.h"
#include "Shop/TShopMenu.h"
#include "VTL/smart_ptr.h"
#include "support/game/headless_game.h"
#include "support/game/requested_sounds.h"

namespace shop_menu_test {

using vorn_test::TakeRequestedSe;
using vornSDK::VTL::smart_ptr;

inline constexpr uint32_t Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
inline constexpr uint32_t Confirm = 0x10, Cancel = 0x20;
inline constexpr uint32_t PreviousView = 0x200, NextView = 0x400;

struct Row {
  std::string text;
  float alpha;
  float x, y;
};

class ShopMenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TShopMenu& Open(uint32_t shopId);
  TShopMenu& Menu() const { return *menu; }
  // The alchemist's research instead of a shop; the frames then drive it.
  TBuildUpMenu& OpenBuildUp();
  TBuildUpMenu& BuildUp() const { return *buildUp; }
  TShopScreen& Screen() const { return buildUp ? static_cast<TShopScreen&>(*buildUp) : *menu; }
  // One frame with the pad word held; answers the command's result.
  bool Frame(uint32_t word = 0);
  // Frames with nothing held until the menu waits for a key (an input state,
  // no slide running, the message window idle) or has ended; at most 200.
  void Settle();
  bool IsWaiting() const;
  // A press for one frame, a frame let go, then Settle.
  void Press(uint32_t word);
  // A confirm on the list, then frames while the clerk's refusal stands (not
  // to its end, which clears it).
  void Refused();
  // Open, then through 買う into the category of the kind mask, settled.
  void OpenCategory(uint32_t shopId, uint32_t kindMask);
  // Open, then through 売る onto the source row (0-4) confirmed, settled.
  void OpenSellSource(uint32_t shopId, uint16_t row);

  // New items of the ids into the bag (no pocket test) or storage; answers
  // their serials.
  std::vector<uint32_t> ToBag(uint32_t id, size_t count);
  std::vector<uint32_t> ToStorage(uint32_t id, size_t count);
  // Storage emptied.
  void EmptyStorage();

  // The shop's stock replaced by new items of the ids, in order; answers
  // their serials.
  std::vector<uint32_t> Stock(uint32_t shopId, std::initializer_list<uint32_t> ids);
  std::vector<uint32_t> Stock(uint32_t shopId, uint32_t id, size_t count);
  // The bag emptied (equipment unworn).
  void EmptyBag();
  TItem& Item(uint32_t serial) const { return *GetItemManager()->GetItem(serial); }
  void Money(uint32_t amount);

  std::vector<Row> Texts(const std::string& list) const;
  std::vector<Row> Windows(const std::string& list) const;
  std::string MessageLine(int line) const;

  std::unique_ptr<vorn_test::HeadlessGame> game;
  smart_ptr<TShopMenu> menu;
  smart_ptr<TBuildUpMenu> buildUp;
};

}  // namespace shop_menu_test
