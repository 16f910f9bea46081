// The blacksmith in tk00 on the sample game: a started game, a hero held by the
// event manager, and the blacksmith command driven as the event manager's
// main queue drives it (the pad word on the device, the shared tracker, the
// message window's queue, then the command). Lists are read as (text, alpha,
// x, y) rows and the sound effects asked for are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Char/TCharacter.h"
#include "Item/TItemManager.h"
#include "VTL/smart_ptr.h"
#include "support/game/headless_game.h"
#include "support/game/requested_sounds.h"

namespace blacksmith_test {

using vorn_test::TakeRequestedSe;
using vornSDK::VTL::smart_ptr;
using Sounds = std::vector<uint32_t>;

inline constexpr uint32_t Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
inline constexpr uint32_t Confirm = 0x10, Cancel = 0x20, MenuButton = 0x40;
inline constexpr uint32_t PageBack = 0x200, PageOn = 0x400;

struct Row {
  std::string text;
  float alpha;
  float x, y;
  uint32_t id;
};

// The sides of a page turn of the detail panel: the one the old page leaves
// to and the one the new page comes from (1 left, 2 right, 0 neither).
using PageSlides = std::pair<int, int>;

class BlackSmithTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh command (the refine result's phase reset, the message window
  // emptied).
  TBlackSmithMenu& Open();
  TBlackSmithMenu& Menu() const { return *menu; }
  // One frame with the pad word held; answers the command's result.
  bool Frame(uint32_t word = 0);
  void Frames(int count, uint32_t word = 0);
  // Frames with nothing held until the command waits for input with no move
  // left (and, where it waits for them, no message left to type), or ends.
  void Settle();
  bool IsWaiting() const;
  // A press of the word for one frame, a frame with it let go, then Settle.
  void Press(uint32_t word);
  // Open and settle on the top screen; then into the service of the entry.
  void OpenTop();
  void OpenService(uint16_t entry);
  // Into the repair list of the kind (8 weapons, 16 rings), on storage when
  // asked.
  void OpenRepairList(uint32_t kind, bool storage = false);
  // ... and into its row choice.
  void OpenRepairChoice(uint32_t kind, bool storage = false);
  // Into the refine list's page, and into its row choice.
  void OpenRefineList(bool storage = false);
  void OpenRefineChoice(bool storage = false);

  // Into the compose or break list of the category (0 weapons, 1 rings, 2
  // armour), on storage when asked; then into its socket view; then, on the
  // lit item, into the break selection.
  void OpenSmithList(uint16_t service, uint16_t category, bool storage = false);
  void OpenSocketView(uint16_t service, uint16_t category, bool storage = false);
  void OpenBreakSelection(uint16_t category = 0, bool storage = false);

  // Turns the detail panel with the page button and settles; answers the
  // sides its two pages slid to and from.
  PageSlides TurnPage(uint32_t button);

  // Confirms the lit refine row and yes, then the by-product's words.
  void RefineLitRow();

  // Bag and storage emptied, nothing worn.
  void NoItems();
  static TItemManager::ItemPtr InBag(uint32_t id);
  static TItemManager::ItemPtr InStorage(uint32_t id);
  // A weapon or ring whose first lower socket holds the material.
  TItemManager::ItemPtr WithMaterial(const TItemManager::ItemPtr& item, uint32_t material);
  // Items of the id filed in the bag or in storage; their serials in
  // listing order.
  static std::vector<uint32_t> Fill(uint32_t id, int count, bool storage);
  // Equipment whose lower sockets hold the parts from socket 5 on (open),
  // every other socket closed and empty; answers the parts' serials.
  std::vector<uint32_t> SetParts(const TItemManager::ItemPtr& item, std::initializer_list<uint32_t> parts);
  static void Wear(const TItemManager::ItemPtr& item, uint32_t now);
  void SetMoney(uint32_t money);
  uint32_t Money() const;
  TItem& Item(uint32_t serial) const { return *GetItemManager()->GetItem(serial); }

  std::vector<Row> Texts(const std::string& list) const;
  std::vector<Row> Windows(const std::string& list) const;
  // The message window's four lines once it has typed everything queued.
  std::vector<std::string> MessageLines();
  // The message window's first line as it stood last before its queue ran
  // out (a line the queue clears again is still told).
  std::string Said();

  std::unique_ptr<vorn_test::HeadlessGame> game;
  smart_ptr<vornSDK::DX8::CFrame> scene;
  smart_ptr<TCharacter> hero;
  smart_ptr<TBlackSmithMenu> menu;
};

}  // namespace blacksmith_test
