// Buying, last steps: the socket view of a stock item, the price question
// (or the clerk's refusal), the storage question of a full bag pocket, and
// the purchase, which moves the stock item itself into the bag or storage and
// closes the gap in the list.
#include <iterator>

#include "Common/vornString.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Input/FacilityKeys.h"
#include "Item/TItemManager.h"
#include "Shop/ShopMessages.h"
#include "Shop/TShopMenu.h"
#include "Status/TStatusManager.h"

namespace {

// Takes a chosen stock item through question and purchase, and holds steps that selling shares.
// BuyConfirm checks money and room, then refuses or asks; the yes and no states swap on down and
// up until one is answered, and Purchase or BuyCancel follows. The confirming, cancelling and
// purchasing states do their work on a first call, then step the slides and change state when
// these finish. selectedSerial names the item throughout, and pendingState carries BuyConfirm's
// outcome across the wait.
constexpr const char* RowList = "item";
constexpr const char* DetailList = "exp";
// Also serves as a marker: BuyYesInput compares the window's first line with it to tell which
// question is standing, so the text has to arrive in that line unbroken.
constexpr const char* StorageQuestion = "道具袋がいっぱいの為、倉庫に送りますがよろしいですか？";
// Frames a refusal stands before the list takes the input back.
constexpr uint16_t RefusalFrames = 20;

// Null for shop ids outside 1 to 3; BuyConfirm then refuses without a message.
const char* MoneyRefusal(uint32_t shopId) {
  switch (shopId) {
    case 1:
      return "ベルが足りないようだねぇ。";
    case 2:
      return "ベルが足りないようですね～。";
    case 3:
      return "ベルが足りないね。";
    default:
      return nullptr;
  }
}

const char* RoomRefusal(uint32_t shopId) {
  switch (shopId) {
    case 1:
      return "持ちきれないようだねぇ。";
    case 2:
      return "持ちきれないみたいですね～。";
    case 3:
      return "持ちきれないみたいね。";
    default:
      return nullptr;
  }
}

}  // namespace

// Shared by buying and selling. The arrow fades also keep the slides running, so the calling state
// steps them and then moves to pendingState instead of asking again on the next frame.
TItemManager::ItemPtr TShopMenu::BeginQuestion() {
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&Arrow(arrow), 0.0f, 0.0f, 0.0f, 3, 0, 1));
  }
  TItemManager::ItemPtr found = GetItemManager()->GetItem(selectedSerial);
  QueueMessage(new TClearMessageCommand());
  Ui().GetTextList(DetailList)->clear();
  return found;
}

// Moves the up arrow nowhere and to the opacity it already has: nothing changes on screen, but the
// slides stay busy for RefusalFrames and hold back pendingState.
void TShopMenu::HoldRefusal() {
  TArrowMarker& up = Arrow(TInterfaceManager::UpArrow);
  slides.markerMoves.push_back(MarkerMove().SetOffset(&up, 0.0f, 0.0f, up.opacity, RefusalFrames, 0, 1));
}

// Cells 0 to 4 are the upper sockets and 5 to 9 the lower, so cell 7 reads lower socket 2. A
// result of zero means an empty socket.
uint32_t TShopMenu::SocketContent(uint16_t cell) const {
  const TItemManager::ItemPtr found = GetItemManager()->GetItem(selectedSerial);
  const TItem& item = *found;
  return cell < TItem::SocketCount ? item.socketSerials[cell] : item.lowerSocketSerials[cell - TItem::SocketCount];
}

void TShopMenu::ShowSocketItem() {
  Ui().GetTextList(DetailList)->clear();
  const uint32_t set = SocketContent(socketCell);
  if (set != 0) ShowItemDetail(DetailList, set, 0, 0, true, 0, true);
}

// pendingState must still hold the list state to return to. The arrows are set directly rather
// than through slides.
void TShopMenu::LeaveSocketView() {
  Arrow(TInterfaceManager::PointArrow).opacity = 0.0f;
  state = pendingState;
  Ui().GetTextList(DetailList)->clear();
  ShowItemDetail(DetailList, selectedSerial, detailPage, 0, true, 0, true);
  Ui().menuCursor.MoveTo(static_cast<int32_t>(ListX()), 162 + 16 * cursorRow);
  Arrow(TInterfaceManager::LeftArrow).opacity = LeftArrowAlpha();
  Arrow(TInterfaceManager::RightArrow).opacity = RightArrowAlpha();
}

void TShopMenu::SocketViewInput() {
  if (slides.Running()) {
    StepSlides();
    return;
  }
  const uint16_t before = socketCell;
  if (FacilityMoves(Keys(), ButtonUp) && socketCell >= 5) {
    PlaySe(4);
    socketCell -= 5;
  } else if (FacilityMoves(Keys(), ButtonDown) && socketCell <= 4) {
    PlaySe(4);
    socketCell += 5;
  } else if (FacilityFreshPress(Keys(), ButtonLeft) && socketCell != 0 && socketCell != 5) {
    PlaySe(4);
    --socketCell;
  } else if (FacilityFreshPress(Keys(), ButtonRight) && socketCell < 9 && socketCell != 4) {
    PlaySe(4);
    ++socketCell;
  } else if (FacilityCancels(Keys())) {
    PlaySe(3);
    LeaveSocketView();
    return;
  } else if (FacilityFreshPress(Keys(), ButtonLeft)) {
    // Reached only in the leftmost column, cells 0 and 5, as the earlier test of left takes the
    // others: one more step left leaves the view.
    PlaySe(4);
    LeaveSocketView();
    return;
  }
  if (socketCell == before) return;
  TArrowMarker& point = Arrow(TInterfaceManager::PointArrow);
  // Cell 7 is column 2 of the lower row: x 459, y 224.
  point.x = 395.0f + 32.0f * static_cast<float>(socketCell % 5);
  point.y = 192.0f + 32.0f * static_cast<float>(socketCell / 5);
  Ui().menuCursor.MoveTo(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y));
  ShowSocketItem();
}

void TShopMenu::BuyConfirm() {
  if (slides.Running()) {
    if (StepSlides()) state = pendingState;
    return;
  }
  const TItemManager::ItemPtr found = BeginQuestion();
  const TItem& item = *found;
  const TItemManager& items = *GetItemManager();
  const char* refusal = nullptr;
  bool refused = true;
  if (GetStatusManager()->GetHeroStatus()->GetMoney() < item.price) {
    refusal = MoneyRefusal(shop->GetId());
  } else if (!items.HasRoom(item.kind) && !items.HasStorageRoom(item.kind)) {
    // Only when neither bag nor storage has room; a full bag alone goes on to the storage question
    // in BuyYesInput.
    refusal = RoomRefusal(shop->GetId());
  } else {
    refused = false;
  }
  if (refused) {
    HoldRefusal();
    if (refusal != nullptr) QueueMessage(new TMessageCommand(refusal, 1));
    pendingState = &TShopMenu::BuyCancel;
    return;
  }
  AskYesNo(vornSDK::Common::MakeString("%sは%dベルですがよろしいですか？", item.name.c_str(), static_cast<int>(item.price)));
  Ui().menuCursor.MoveTo(AnswerX, YesY);
  pendingState = &TShopMenu::BuyYesInput;
}

void TShopMenu::BuyYesInput() {
  TMessageWindow& window = *GetMessageWindow();
  if (!window.HasCommands()) {
    if (DirectionPressed(Keys(), ButtonDown)) {
      PlaySe(4);
      state = &TShopMenu::BuyNoInput;
    } else if (ConfirmPressed(Keys())) {
      PlaySe(2);
      const TItemManager::ItemPtr found = GetItemManager()->GetItem(selectedSerial);
      // With a full bag the first confirm asks about storage and stays in this state; the second
      // finds that question in the window and buys.
      if (GetItemManager()->HasRoom(found->kind) || window.lines[0] == StorageQuestion) {
        state = &TShopMenu::Purchase;
      } else {
        QueueMessage(new TClearMessageCommand());
        AskYesNo(StorageQuestion);
      }
    } else if (CancelPressed(Keys())) {
      PlaySe(3);
      state = &TShopMenu::BuyCancel;
    }
  }
  Ui().menuCursor.MoveTo(AnswerX, YesY);
}

void TShopMenu::BuyNoInput() { AnswerNo(&TShopMenu::BuyYesInput, &TShopMenu::BuyCancel); }

void TShopMenu::AnswerNo(State yes, State cancel) {
  if (DirectionPressed(Keys(), ButtonUp)) {
    PlaySe(4);
    state = yes;
  } else if (ConfirmPressed(Keys())) {
    PlaySe(2);
    state = cancel;
  } else if (CancelPressed(Keys())) {
    PlaySe(3);
    state = cancel;
  }
  Ui().menuCursor.MoveTo(AnswerX, NoY);
}

void TShopMenu::BuyCancel() { BackToList(&TShopMenu::StockListInput); }

void TShopMenu::BackToList(State list) {
  if (slides.Running()) {
    if (StepSlides()) state = list;
    return;
  }
  QueueMessage(new TClearMessageCommand());
  Ui().menuCursor.MoveTo(static_cast<int32_t>(ListX()), 162 + 16 * cursorRow);
  ShowItemDetail(DetailList, selectedSerial, detailPage, 0, true, 0, true);
  slides.markerMoves.push_back(
      MarkerMove().SetOffset(&Arrow(TInterfaceManager::LeftArrow), 0.0f, 0.0f, LeftArrowAlpha(), 3, 0, 1));
  slides.markerMoves.push_back(
      MarkerMove().SetOffset(&Arrow(TInterfaceManager::RightArrow), 0.0f, 0.0f, RightArrowAlpha(), 3, 0, 1));
}

void TShopMenu::Purchase() {
  if (slides.Running()) {
    if (StepSlides()) {
      RemoveFadedRows();
      state = selectedSerial != 0 ? &TShopMenu::StockListInput : &TShopMenu::StockListClose;
    }
    return;
  }
  TShopRecord::StockPage before;
  shop->QueryStock(before, kindMask, firstIndex, PageQuery);
  // Exactly PageRows entries from the larger PageQuery means the page ends the list. It then moves
  // back one entry, so the chosen item sits one row lower in the rebuilt page.
  const bool scrolls = before.size() == PageRows && firstIndex > 0;
  if (scrolls) {
    --firstIndex;
    shop->QueryStock(before, kindMask, firstIndex, PageQuery);
  }
  // Built from the stock as it is before the item is taken, so the bought row is still there for
  // the closing slide.
  BuildStockRows(before, PageQuery);
  const float x = ListX();
  SlideClosingGap(Ui(), slides, x, cursorRow + (scrolls ? 1u : 0u), scrolls);

  TItemManager& items = *GetItemManager();
  const TItemManager::ItemPtr taken = shop->TakeStockItem(selectedSerial);
  if (taken) {
    if (!items.AddToBag(taken)) items.AddToStorage(taken);
    GetStatusManager()->GetHeroStatus()->PayMoney(taken->price);
  }
  RefreshMoneyBox();
  // Stays zero when nothing is left, which sends the last pass to StockListClose.
  selectedSerial = 0;
  TShopRecord::StockPage after;
  shop->QueryStock(after, kindMask, firstIndex, PageQuery);
  QueueMessage(new TWaitCommand(EventChannelDispatch, 11));
  QueueMessage(new TClearMessageCommand());
  if (after.empty()) return;
  if (scrolls) ++cursorRow;
  // Row 4 of 5 becomes row 3 of 4, while row 2 stays and now holds the next item. After a scroll,
  // row 7 goes to 8 and back to 7.
  if (cursorRow + 1u > after.size()) --cursorRow;
  if (cursorRow >= after.size()) cursorRow = static_cast<uint16_t>(after.size() - 1);
  selectedSerial = std::next(after.begin(), cursorRow)->second->serial;
  Ui().menuCursor.MoveTo(static_cast<int32_t>(x), 162 + 16 * cursorRow);
  ArrowsToListAlphas(after.size() == PageQuery, 12);
  ShowItemDetail(DetailList, selectedSerial, detailPage, 0, true, 12, true);
  if (IsEquipment()) ShowSocketPanel(selectedSerial, 12);
}
