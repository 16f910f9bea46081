// A shop visit: the event command a shop's script queues on the main channel.
// It runs the shop's screens as a state machine, one state a frame: the top
// menu (buy, sell), the buying categories, the stock list with its detail and
// socket panels, the socket view, the price question and the purchase. Every
// screen builds the interface manager's named lists it needs (a list is built
// only when empty), slides them in and out through the three slide lists and
// reads the shared button tracker; while the command runs the field leaves
// the player's buttons alone.
#pragma once

#include <cstdint>
#include <string>

#include "Event/TEventCommand.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TMenuSlides.h"
#include "Shop/TShopRecord.h"

class TButtonTracker;

class TShopMenu : public TEventCommand {
 public:
  using State = void (TShopMenu::*)();
  using WindowMove = TMenuSlides::WindowMove;
  using TextMove = TMenuSlides::TextMove;
  using MarkerMove = TMenuSlides::MarkerMove;

  // The layer every window of the shop is drawn in.
  static constexpr uint32_t Layer = 48;
  // A stock page: 8 rows shown, a 9th asked for to know that more follow.
  static constexpr uint16_t PageRows = 8;
  static constexpr uint16_t PageQuery = 9;
  // Price modes of an item line.
  static constexpr uint8_t BuyPrice = 1;
  static constexpr uint8_t SellPrice = 2;

  // The record of the shop id; an id the shop table lacks ends the command
  // on its first frame.
  explicit TShopMenu(uint32_t shopId);
  ~TShopMenu() override;

  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }

  // Every slide one frame on; true when all three lists have finished.
  bool StepSlides() { return slides.Step(); }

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
  bool SlidesRunning() const { return slides.Running(); }
  TShopRecord* GetShopRecord() const { return shop; }

  TShopRecord* shop = nullptr;
  uint16_t cursorRow = 0;
  uint16_t socketCell = 0;
  uint32_t firstIndex = 0;
  uint32_t kindMask = 0;
  uint32_t selectedSerial = 0;
  uint16_t detailPage = 0;
  State state = &TShopMenu::TopMenuOpen;
  State pendingState = nullptr;
  TMenuSlides slides;

 private:
  TInterfaceManager& Ui() const { return *ui; }
  const TButtonTracker& Keys() const { return *tracker; }
  TArrowMarker& Arrow(size_t which) const;
  void PlaySe(uint32_t id) const;
  bool IsEquipment() const { return (kindMask & TItem::KindEquipment) != 0; }
  // The stock list's x: the left-hand layout for equipment, else the right.
  float ListX() const { return IsEquipment() ? 70.0f : 262.0f; }
  // The clerk's line (none for null), queued on an emptied message window.
  void SayLine(const char* line) const;
  // The end of the visit: every named list goes, the message window is
  // cleared and faded out, the command is done.
  void LeaveShop();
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
  // The rebuilt rows of a scroll slide by dy over 3 even frames from
  // firstY + 16 i, row i fading between the two alphas answered for it.
  template <class Alphas>
  void SlideScrolledRows(float firstY, float dy, Alphas alphas);
  // The rows (and socket windows) that faded to 0 or below go.
  void RemoveFadedRows();
  // The four list arrows fade to what the list shows after the delay.
  void ArrowsToListAlphas(bool moreBelow, uint16_t delay);
  float LeftArrowAlpha() const { return detailPage > 0 ? 1.0f : 0.0f; }
  float RightArrowAlpha() const { return IsEquipment() && detailPage < 2 ? 1.0f : 0.0f; }
  // The socket view: the serial set in the cell of the selected item (0
  // none), its detail panel, and the way back to the list.
  uint32_t SocketContent(uint16_t cell) const;
  void ShowSocketItem();
  void LeaveSocketView();

  TInterfaceManager* ui;
  TButtonTracker* tracker;
};
