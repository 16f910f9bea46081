// Selling, last steps: the refusal of a worn item or the price question, and
// the sale, which moves the sold item itself out of the bag or storage into
// the shop's stock, pays the hero and closes the gap in the page.
#include <iterator>

#include "Common/vornString.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Input/FacilityKeys.h"
#include "Shop/ShopMessages.h"
#include "Shop/TShopMenu.h"
#include "Status/TStatusManager.h"

// Asks whether to sell the selected item and carries out the sale. SellConfirm refuses an equipped
// item or puts the price question, then waits for the slides before it moves to pendingState; the
// yes and no states lead to Sell or SellCancel, and both return to the item list. Sell does all
// its bookkeeping on its first call, while later calls step the animation. It closes the list
// instead when no item is left to select.
void TShopMenu::SellConfirm() {
  if (slides.Running()) {
    if (StepSlides()) state = pendingState;
    return;
  }
  const TItemManager::ItemPtr found = BeginQuestion();
  const TItem& item = *found;
  if (GetItemManager()->IsEquipped(item)) {
    QueueMessage(new TMessageCommand("装備中のアイテムは売れません。", 1));
    HoldRefusal();
    pendingState = &TShopMenu::SellCancel;
    return;
  }
  AskYesNo(vornSDK::Common::MakeString("%sは%dベルですがよろしいですか？", item.name.c_str(), static_cast<int>(item.sellPrice)));
  Ui().menuCursor.MoveTo(AnswerX, YesY);
  pendingState = &TShopMenu::SellYesInput;
}

void TShopMenu::SellYesInput() {
  if (!GetMessageWindow()->HasCommands()) {
    if (DirectionPressed(Keys(), ButtonDown)) {
      PlaySe(4);
      state = &TShopMenu::SellNoInput;
    } else if (ConfirmPressed(Keys())) {
      PlaySe(2);
      // Unlike buying, there is no storage question, so one confirm is enough.
      state = &TShopMenu::Sell;
    } else if (CancelPressed(Keys())) {
      PlaySe(3);
      state = &TShopMenu::SellCancel;
    }
  }
  Ui().menuCursor.MoveTo(AnswerX, YesY);
}

void TShopMenu::SellNoInput() { AnswerNo(&TShopMenu::SellYesInput, &TShopMenu::SellCancel); }

void TShopMenu::SellCancel() { BackToList(&TShopMenu::SellItemInput); }

void TShopMenu::Sell() {
  if (slides.Running()) {
    if (StepSlides()) {
      // SellItemInput takes its number of rows from the row texts, so the faded row has to go
      // before that state gets control.
      RemoveFadedRows();
      state = selectedSerial != 0 ? &TShopMenu::SellItemInput : &TShopMenu::SellItemClose;
    }
    return;
  }
  TItemManager& items = *GetItemManager();
  const auto where = static_cast<uint8_t>(source);
  // A reference to the view's own index, so the step back below lasts beyond this call.
  uint32_t& first = ViewFirstIndex();
  TItemManager::ItemList page;
  items.ListItems(page, kindMask, where, first, PageQuery);
  // A page scrolled to its end scrolls back one, so it still shows 8 rows.
  const bool scrolls = page.size() == PageRows && first > 0;
  if (scrolls) {
    --first;
    items.ListItems(page, kindMask, where, first, PageQuery);
  }
  BuildSellRows(page, PageQuery);
  const float x = ListX();
  SlideClosingGap(Ui(), slides, x, cursorRow + (scrolls ? 1u : 0u), scrolls);

  // Fetched before the removal, because the sale price is still read from it afterwards.
  const TItemManager::ItemPtr item = items.GetItem(selectedSerial);
  items.RemoveFromInventory(selectedSerial);
  // Tested before the item is added, so the stock does not grow past StockLimit here. The hero is
  // paid either way.
  const bool taken = shop->GetStock().size() < TShopRecord::StockLimit;
  if (taken) shop->AddSoldItem(selectedSerial);
  GetStatusManager()->GetHeroStatus()->AddMoney(item->sellPrice);
  // A full stock does not take the item in: it goes rather than stay filed
  // with no holder.
  if (!taken) items.DeleteItemBySerial(selectedSerial);
  RefreshMoneyBox();
  selectedSerial = 0;
  items.ListItems(page, kindMask, where, first, PageQuery);
  QueueMessage(new TWaitCommand(EventChannelDispatch, 11));
  QueueMessage(new TClearMessageCommand());
  if (page.empty()) return;
  if (scrolls) ++cursorRow;
  // Selling row 2 of three leaves two entries and puts the cursor on row 1; selling row 0 keeps it
  // on row 0, now the next item. The early return on an empty page keeps the cursor from going
  // below zero.
  if (cursorRow + 1u > page.size()) --cursorRow;
  selectedSerial = std::next(page.begin(), cursorRow)->second->serial;
  Ui().menuCursor.MoveTo(static_cast<int32_t>(x), 162 + 16 * cursorRow);
  slides.markerMoves.push_back(
      MarkerMove().SetOffset(&Arrow(TInterfaceManager::UpArrow), 0.0f, 0.0f, first > 0 ? 1.0f : 0.0f, 3, 12, 1));
  // A full PageQuery means there are more entries than the screen shows.
  slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(TInterfaceManager::DownArrow), 0.0f, 0.0f,
                                                      page.size() == PageQuery ? 1.0f : 0.0f, 3, 12, 1));
  slides.markerMoves.push_back(
      MarkerMove().SetOffset(&Arrow(TInterfaceManager::LeftArrow), 0.0f, 0.0f, LeftArrowAlpha(), 3, 0, 1));
  slides.markerMoves.push_back(
      MarkerMove().SetOffset(&Arrow(TInterfaceManager::RightArrow), 0.0f, 0.0f, RightArrowAlpha(), 3, 0, 1));
  ShowItemDetail(ShopDetailList, selectedSerial, detailPage, 0, true, 12, true);
  if (IsEquipment()) ShowSocketPanel(selectedSerial, 12);
}
