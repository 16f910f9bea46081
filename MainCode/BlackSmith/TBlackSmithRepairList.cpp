// Repairing one weapon or ring: the list of the worn ones of the bag or
// storage, the choice of a row with its detail pages, the price question and
// the repair.
#include "BlackSmith/TBlackSmithMenu.h"
#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

using vornSDK::Common::MakeString;

namespace {

constexpr const char* Rows = "fixselect";
constexpr uint16_t LastRepairPage = 2;

}  // namespace

// Shared by the repair and the refine lists: the caller names the window lists and passes the
// member function that collects the items. It only queues moves; the calling state steps them on
// the following frames. The rows come from position 0 of listSource, so the caller sets the place
// and a matching scroll position beforehand.
void TBlackSmithMenu::OpenPlaceList(const std::string& frames, const std::string& rows, Lister lister,
                                    uint8_t priceMode) {
  TWindowList& windows = *interfaceManager->GetWindowList(frames);
  if (windows.empty()) {
    // Order matters: front and back are used below, and in ClosePlaceList, as the header frame and
    // the list frame.
    windows.emplace_back("select1", "256x32", 256.0f, 96.0f, 0.0f, 0, SpriteMode);
    windows.emplace_back("select2", "256x192", 256.0f, 128.0f, 0.0f, 0, SpriteMode);
  }
  BuildPlaceHeader(frames);
  MoveWindow(windows.front(), 224.0f, 96.0f, 1.0f, 10, 0);
  MoveWindow(windows.back(), 224.0f, 128.0f, 1.0f, 10, 5);
  SlidePlaceHeaderIn(frames);
  MoveMarker(TInterfaceManager::LeftArrow, 350, 104, 0, 318, 104, 1.0f, 10, 0, 1);
  MoveMarker(TInterfaceManager::RightArrow, 402, 104, 0, 370, 104, 1.0f, 10, 0, 1);
  // The up and down arrows slide in but end invisible; the browsing state lights them once it
  // knows whether there is more to scroll.
  MoveMarker(TInterfaceManager::UpArrow, 376, 146, 0, 344, 146, 0, 10, 5, 1);
  MoveMarker(TInterfaceManager::DownArrow, 376, 290, 0, 344, 290, 0, 10, 5, 1);
  (this->*lister)(page, listSource, 0, 8);
  SlideRowsIn(rows, page, priceMode, 15);
}

void TBlackSmithMenu::ClosePlaceList(const std::string& frames, const std::string& rows) {
  TWindowList& windows = *interfaceManager->GetWindowList(frames);
  // With fewer than two windows, front and back would not be two separate frames, so the slide is
  // left out.
  if (windows.size() >= 2) {
    slides.windowMoves.push_back(WindowMove().Set(&windows.front(), 224, 96, 1.0f, 256, 96, 0, 10, 0, 1));
    slides.windowMoves.push_back(WindowMove().Set(&windows.back(), 224, 128, 1.0f, 256, 128, 0, 10, 5, 1));
  }
  SlidePlaceHeaderOut(frames);
  MoveMarker(TInterfaceManager::LeftArrow, 318, 104, 1.0f, 350, 104, 0, 10, 0, 1);
  MoveMarker(TInterfaceManager::RightArrow, 370, 104, 1.0f, 402, 104, 0, 10, 0, 1);
  // Unlike the tab arrows, these may be lit or dark when the list closes, so they get a shift and
  // an end opacity but no fixed starting point.
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&interfaceManager->arrowMarkers[arrow], 32, 0, 0, 10, 5, 1));
  }
  TWindowList& rowWindows = *interfaceManager->GetWindowList(rows);
  TTextList& rowTexts = *interfaceManager->GetTextList(rows);
  auto text = rowTexts.begin();
  // Moves each row back by the 32 it is set off when hidden, fading it. The rows themselves stay
  // in their lists until the caller empties them after the last step.
  for (auto window = rowWindows.begin(); window != rowWindows.end() && text != rowTexts.end(); ++window, ++text) {
    MoveWindow(*window, window->x + 32.0f, window->y, 0.0f, 10, 5);
    MoveText(*text, text->x + 32.0f, text->y, 0.0f, 10, 5);
  }
}

// ---- the list of worn items -------------------------------------------------------

void TBlackSmithMenu::RepairListOpen() {
  PointAt(334, 106);
  if (!MovesPending()) {
    OpenPlaceList("select", Rows, &TBlackSmithMenu::ListRepairItems, RepairPrice);
    return;
  }
  if (StepMoves()) {
    cursor = 0;
    state = &TBlackSmithMenu::RepairListLoop;
  }
}

// One frame of browsing a list by place. It handles turning the place, scrolling and the arrows
// itself, but only reports decide and cancel, leaving the change of state to the caller. While
// moves run, it answers None and reads no buttons.
TBlackSmithMenu::Answer TBlackSmithMenu::BrowsePlacePage(const std::string& frames, const std::string& rows,
                                                         Lister lister, uint8_t priceMode) {
  if (MovesPending()) {
    if (StepMoves()) {
      TrimPlaceHeader(frames);
      RemoveFadedRows(rows);
    }
    return Answer::None;
  }
  // Compared at the end to find out whether the turn changed the place.
  const uint16_t place = listSource;
  Answer answer = Answer::None;
  if (NoPress() && PressedAlone(4)) {
    PlaySe(4);
    TurnPlaceHeader(frames, true);
  } else if (NoPress() && PressedAlone(8)) {
    PlaySe(4);
    TurnPlaceHeader(frames, false);
  } else if (listSource == TItemManager::ListStorage && NoPress() && (Steps(1) || Steps(2))) {
    // The branch is entered for either direction; if both were reported, up would win.
    if (Steps(1)) {
      if (listTop > 0) {
        PlaySe(4);
        --listTop;
        (this->*lister)(page, listSource, listTop, 9);
        ScrollRows(rows, page, priceMode, true, false, 1);
      }
    } else {
      (this->*lister)(page, listSource, listTop, 9);
      // A ninth entry means there is one below the eight shown. From top 0, nine items allow one
      // step to top 1, where eight remain and scrolling stops.
      if (page.size() > 8) {
        PlaySe(4);
        ++listTop;
        ScrollRows(rows, page, priceMode, false, false, 1);
      }
    }
  } else if (ConfirmAlone()) {
    PlaySe(2);
    answer = Answer::Decide;
  } else if (CancelAlone()) {
    PlaySe(3);
    answer = Answer::Cancel;
  }
  // Only storage can show the up arrow here, as listTop is the scroll position of storage alone.
  SetMarkerAlpha(TInterfaceManager::UpArrow, listSource == TItemManager::ListStorage && listTop > 0 ? 1.0f : 0.0f);
  (this->*lister)(probe, listSource, ScrollTop(), 9);
  SetMarkerAlpha(TInterfaceManager::DownArrow, probe.size() > 8 ? 1.0f : 0.0f);
  // Uses the probe just filled for the new place, so it must stay below that call.
  if (listSource != place) SwapPlaceRows(rows, probe, priceMode);
  return answer;
}

void TBlackSmithMenu::RepairListLoop() {
  switch (BrowsePlacePage("select", Rows, &TBlackSmithMenu::ListRepairItems, RepairPrice)) {
    case Answer::Decide:
      // Fetched again from position 0, because BrowsePlacePage left probe filled from the scroll
      // position. An empty result keeps the player on the list with a message.
      ListRepairItems(probe, listSource, 0, 8);
      RestartMessage();
      if (probe.empty()) {
        Say(MakeString("%sに修理が必要な%sはないみたいだな。", listSource == TItemManager::ListBag ? "道具袋" : "倉庫",
                       kindMask == TItem::KindRing ? "指輪" : "武器"));
      } else {
        state = &TBlackSmithMenu::RepairItemOpen;
      }
      break;
    case Answer::Cancel:
      state = &TBlackSmithMenu::RepairListClose;
      break;
    default:
      break;
  }
}

void TBlackSmithMenu::RepairListClose() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    // The windows and texts are removed only once their slide is over, since the moves work on
    // them.
    EmptyRows("select");
    EmptyRows(Rows);
    listTop = 0;
    state = &TBlackSmithMenu::RepairCategoryLoop;
    return;
  }
  // The cursor was used for rows in the meantime, so the category is recovered from kindMask: a
  // weapon gives 1 at y 128, a ring 2 at y 160.
  cursor = kindMask == TItem::KindWeapon ? 1 : 2;
  PointAt(32, cursor == 1 ? 128 : 160);
  ClosePlaceList("select", Rows);
}

// ---- choosing and repairing a row -------------------------------------------------

void TBlackSmithMenu::RepairItemOpen() { EnterRowChoice(Rows, &TBlackSmithMenu::RepairItemLoop); }

void TBlackSmithMenu::RepairItemLoop() {
  if (MovesPending()) {
    if (StepMoves()) RemoveFadedRows(Rows);
    return;
  }
  const bool scrolled = StepRowCursor(Rows, &TBlackSmithMenu::ListRepairItems, RepairPrice, StorageTop(), ListRowX);
  // A scroll has just replaced rows, so the rest waits for its moves to end.
  if (scrolled) return;
  ReadPageButtons(LastRepairPage);
  HighlightRows(Rows);
  // Decide and cancel count only when the rows are at rest and no direction is held.
  if (MovesPending() || DirectionHeld()) return;
  if (ConfirmAlone()) {
    PlaySe(2);
    interfaceManager->GetTextList("exp")->clear();
    RestartMessage();
    const uint32_t price = RepairPriceOf(itemSerial);
    // Refused only when the money is below the price; an exact amount is enough. The price is read
    // again when the payment is made.
    if (Money() < price) {
      RefuseForMoney(40);
      return;
    }
    Say(MakeString("%sを修理すると%dベルだけどいいかい？", Item(itemSerial).name.c_str(), static_cast<int>(price)));
    Say("    はい");
    Say("    いいえ");
    SetMarkerAlpha(TInterfaceManager::LeftArrow, 0.0f);
    SetMarkerAlpha(TInterfaceManager::RightArrow, 0.0f);
    state = &TBlackSmithMenu::RepairItemAskWait;
  } else if (CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::RepairItemClose;
  }
}

void TBlackSmithMenu::RepairItemAskWait() {
  PointAt(120, 384);
  // Yes and no are not read until the question has been fully told.
  if (!MessagePending()) state = &TBlackSmithMenu::RepairItemYes;
}

void TBlackSmithMenu::BackToRepairChoice() {
  state = &TBlackSmithMenu::RepairItemLoop;
  ClearMessage();
  // Rebuilds the explanation that was cleared for the question, on the page that was open before.
  MakeItemDetail("exp", itemSerial, expPage, 0, true, 0, 0, true);
  SetPageArrows(LastRepairPage);
}

void TBlackSmithMenu::RepairItemYes() {
  switch (ReadYesLine(&TBlackSmithMenu::RepairItemNo)) {
    case Answer::Decide:
      RestartMessage();
      Say("あいよ。");
      // Priced as asked: nothing changed the money or the item since.
      GetStatusManager()->GetHeroStatus()->PayMoney(RepairPriceOf(itemSerial));
      UpdateMoneyLine();
      // Only the payment is done here. The item itself is mended by RepairItemApply after its row
      // has slid out.
      state = &TBlackSmithMenu::RepairItemApply;
      break;
    case Answer::Cancel:
      BackToRepairChoice();
      break;
    default:
      break;
  }
  PointAt(120, 384);
}

void TBlackSmithMenu::RepairItemNo() {
  if (ReadNoLine(&TBlackSmithMenu::RepairItemYes, true) == Answer::Cancel) BackToRepairChoice();
  PointAt(120, 400);
}

// Needs no phase counter: the first call finds no moves and queues the slide of the row, and the
// call that finishes the slide goes on to the repair.
void TBlackSmithMenu::RepairItemApply() {
  if (!MovesPending()) {
    SlideOutServicedRow(Rows, &TBlackSmithMenu::ListRepairItems,
                        listSource == TItemManager::ListStorage ? &listTop : nullptr, RepairPrice);
    return;
  }
  if (!StepMoves()) return;
  // A reference, so the durability is written to the item itself.
  TItem& repaired = Item(itemSerial);
  repaired.durability = repaired.maxDurability;
  // The row goes by serial, so itemSerial must still name the repaired item; it is moved on to the
  // next row only further down.
  RemoveRowOf(Rows, itemSerial);
  const size_t rows = interfaceManager->GetTextList(Rows)->size();
  ClearMessage();
  if (rows == 0) {
    state = &TBlackSmithMenu::RepairItemClose;
    SetPageArrows(LastRepairPage);
    return;
  }
  // After the last row was removed, the cursor would point past the end: with two rows and cursor
  // 1, one row remains and it becomes 0. Otherwise it stays and meets the row that moved up.
  if (cursor >= rows) --cursor;
  SetMarkerAlpha(TInterfaceManager::UpArrow, listSource == TItemManager::ListStorage && listTop > 0 ? 1.0f : 0.0f);
  // Listed again after the repair, so the mended item no longer counts towards the ninth entry
  // that lights the down arrow.
  ListRepairItems(probe, listSource, ScrollTop(), 9);
  SetMarkerAlpha(TInterfaceManager::DownArrow, probe.size() > 8 ? 1.0f : 0.0f);
  itemSerial = RowSerial(Rows, cursor);
  state = &TBlackSmithMenu::RepairItemLoop;
  MakeItemDetail("exp", itemSerial, expPage, 0, true, 0, 0, true);
  SetPageArrows(LastRepairPage);
}

void TBlackSmithMenu::RepairItemClose() { LeaveRowChoice(Rows, &TBlackSmithMenu::RepairListLoop, false); }
