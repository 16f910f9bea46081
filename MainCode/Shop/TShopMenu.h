// A shop visit: the event command a shop's script queues on the main channel.
// It runs the shop's screens as a state machine, one state a frame: the top
// menu (buy, sell), the buying categories, the stock list with its detail and
// socket panels, the socket view, the price question and the purchase; and
// the selling road: the source menu, the item list by kind or the storage
// list by category, the item view, the price question and the sale. Every
// screen builds the interface manager's named lists it needs (a list is built
// only when empty), slides them in and out through the three slide lists and
// reads the shared button tracker; while the command runs the field leaves
// the player's buttons alone.
#pragma once

#include <cstdint>
#include <string>

#include "Item/TItemManager.h"
#include "Shop/ShopRows.h"
#include "Shop/TShopRecord.h"
#include "Shop/TShopScreen.h"

class TShopMenu : public TShopScreen {
 public:
  using State = void (TShopMenu::*)();

  // Price modes of an item line.
  static constexpr uint8_t BuyPrice = 1;
  static constexpr uint8_t SellPrice = 2;

  // The record of the shop id; an id the shop table lacks ends the command
  // on its first frame.
  explicit TShopMenu(uint32_t shopId);

  // One row of a list: the kind's icon into the window list (none for a kind
  // without one), "  %- 16s  %5dベル" with the buy or sell price into the text
  // list, both at (0, 0), alpha 0, the item's serial as payload.
  void AddItemLine(const std::string& windowList, const std::string& textList, const TItem& item, uint8_t priceMode);
  // The item's detail panel of the view drawn into the text list at (80, 336),
  // shown at once, or faded in or out over 3 frames after the delay, arriving
  // from or leaving towards 6 pixels left (side 1) or right (other sides but 0).
  void ShowItemDetail(const std::string& textList, uint32_t serial, uint16_t viewMode, uint8_t side, bool appear,
                      uint16_t delay, bool animate);
  // The ten sockets of the equipment in the window list "hole": built when the
  // list is empty (32 pixels right of their places, alpha 0), else the sockets
  // whose content differs fade out and in after the delay.
  void ShowSocketPanel(uint32_t serial, uint16_t delay);
  // The money line of the header from the hero's money.
  void RefreshMoneyBox();

  // ---- the states ----
  void TopMenuOpen();
  void TopMenuInput();
  void TopMenuClose();
  void BuyMenuOpen();
  void BuyMenuInput();
  void BuyMenuClose();
  void SellMenuOpen();
  void SellMenuInput();
  void SellMenuClose();
  void SellListOpen();
  void SellListInput();
  void SellListClose();
  void SellStorageListOpen();
  void SellStorageListInput();
  void SellStorageListClose();
  void SellItemOpen();
  void SellItemInput();
  void SellItemClose();
  void SellSocketViewInput();
  void SellConfirm();
  void SellYesInput();
  void SellNoInput();
  void SellCancel();
  void Sell();
  void StockListOpen();
  void StockListInput();
  void StockListClose();
  void SocketViewInput();
  void BuyConfirm();
  void BuyYesInput();
  void BuyNoInput();
  void BuyCancel();
  void Purchase();

  State GetState() const { return state; }
  TShopRecord* GetShopRecord() const { return shop; }

  // The storage list's categories.
  static constexpr size_t CategoryCount = 7;

  TShopRecord* shop = nullptr;
  uint16_t cursorRow = 0;
  // Selling: where the listed items lie (0 bag, 1 storage) and the storage
  // list's category, kept while the item view has the input.
  uint16_t source = 0;
  uint16_t savedCategory = 0;
  uint16_t socketCell = 0;
  uint8_t storageListFlag = 0;
  uint32_t firstIndex = 0;
  uint32_t storageFirstIndex = 0;
  uint32_t categoryFirstIndices[CategoryCount] = {};
  uint32_t kindMask = 0;
  uint32_t selectedSerial = 0;
  uint16_t detailPage = 0;
  State state = &TShopMenu::TopMenuOpen;
  State pendingState = nullptr;

 private:
  void RunState() override;
  bool IsEquipment() const { return (kindMask & TItem::KindEquipment) != 0; }
  // The stock list's x: the left-hand layout for equipment, else the right.
  float ListX() const { return IsEquipment() ? 70.0f : 262.0f; }
  // The clerk's line (none for null), queued on an emptied message window.
  void SayLine(const char* line) const;
  // The menu rows `first` to `first + count - 1` of the lists: the cursor's
  // row brightens to 1.0 and draws the cursor, the others dim to 0.5, their
  // texts following; answers the cursor's window.
  TMenuWindow* Highlight(TWindowList& windows, TTextList& texts, size_t first, size_t count);

  // The top menu's 買う slides to (buyX, buyY) at full alpha and 売る by
  // sellDx to sellAlpha, as buying starts and ends.
  void SlideTopRows(float buyX, float buyY, uint16_t buyDelay, float sellDx, float sellAlpha, uint16_t sellDelay);

  // Shared steps of the stock list and the purchase.
  // The "item" lists emptied and one row built for each of the first `rows`
  // entries of the page.
  void BuildStockRows(const TShopRecord::StockPage& stockPage, size_t rows);
  // The four list arrows fade to what the list shows after the delay.
  void ArrowsToListAlphas(bool moreBelow, uint16_t delay);
  float LeftArrowAlpha() const { return detailPage > 0 ? 1.0f : 0.0f; }
  float RightArrowAlpha() const { return IsEquipment() && detailPage < 2 ? 1.0f : 0.0f; }
  // The socket view: the serial set in the cell of the selected item (0
  // none), its detail panel, and the way back to the list.
  uint32_t SocketContent(uint16_t cell) const;
  void ShowSocketItem();
  void LeaveSocketView();
  // The item lists' shared steps: the page buttons turn the detail panel
  // (equipment only), the cursor's row lit with its panels, and the socket
  // view entered, returning to `back`.
  void TurnDetailPage(uint16_t startPage);
  // The answer on いいえ; the way back from a question to the list's input.
  void AnswerNo(State yes, State cancel);
  void BackToList(State list);
  // A question's first steps: the page arrows fade, the message window and
  // the detail panel are emptied; answers the selected item.
  TItemManager::ItemPtr BeginQuestion();
  // A refusal stands this many frames: a slide on the up arrow that moves nothing.
  void HoldRefusal();
  void RestyleRows();
  void EnterSocketView(State back, State view);

  // Selling's shared steps.
  // The sell list's listing: the first index of the source (list by kind)
  // or the category (storage list), and where it lists.
  uint32_t& FirstIndexOf(uint16_t sourceOrCategory);
  uint8_t WhereOf(uint16_t sourceOrCategory) const { return storageListFlag ? 1 : static_cast<uint8_t>(sourceOrCategory); }
  // The item view's: the first index in use and its source.
  uint16_t ViewKey() const { return storageListFlag ? savedCategory : source; }
  uint32_t& ViewFirstIndex() { return FirstIndexOf(ViewKey()); }
  // The "item" lists emptied and a selling line built for each of the first
  // `rows` entries of the listing.
  void BuildSellRows(const TItemManager::ItemList& listing, size_t rows);
  // The list machine both sell lists run: opening, input, closing.
  void OpenSellList(bool storage);
  void RunSellList(bool storage);
  void CloseSellList(bool storage);
  // A sell list's page slides in after `delay` frames: its lines drop into
  // place one after another, the page arrows take what the listing shows.
  void DropInSellRows(uint8_t where, uint32_t first, uint16_t delay);
  void ArrowsToViewAlphas(uint16_t delay);
  void LeaveSellSocketView();
  float SellX() const { return ListX(); }
};
