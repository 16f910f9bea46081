// The item list: the bag's items of the chosen category, eight a page, with
// the detail panel of the highlighted one.
#include <algorithm>
#include <iterator>

#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/MenuRows.h"
#include "Menu/TMainMenu.h"

namespace {

// Label k of the column rests at 352 + 32k, so label 2 stands at 416. ItemListClose sends the
// labels back to these places, so the value has to agree with the constant that TopOpen lays the
// column out with.
constexpr float CategoryTop = 352.0f;

// Where a list of n rows puts the open category's label and the cursor.
float LabelY(size_t rows) { return 448.0f - 32.0f * static_cast<float>(rows); }
// The first row stands 32 below the label: eight rows put the label at 192 and the first row at
// 224. With no rows the max counts one, which keeps the cursor at 448, level with the label,
// instead of at 480.
int32_t FirstRowY(size_t rows) { return static_cast<int32_t>(480 - 32 * std::max<size_t>(rows, 1)); }

bool IsEquipmentKind(uint32_t kind) {
  return kind == TItem::KindWeapon || kind == TItem::KindRing || kind == TItem::KindArmour;
}

}  // namespace

// The first frame, with no moves running, builds the screen; the later ones step the moves and
// choose the next state on arrival. Until then the cursor still holds the category's index from
// TopLoop, which the loop over "loot" compares against, so it may become a row index only after
// the last move. An empty category goes straight on to ItemListClose, so the loop state is not
// entered without an item.
void TMainMenu::ItemListOpen() {
  if (MovesRunning()) {
    if (StepMoves()) {
      cursor = 0;
      if (ui->GetWindowList("itemtag")->empty()) {
        state = &TMainMenu::ItemListClose;
      } else {
        detailPage = 0;
        state = &TMainMenu::ItemListLoop;
      }
    }
    LatchPresses();
    return;
  }
  ListPage(listedItems);
  const size_t n = listedItems.size();
  ui->GetWindowList("itemlist")->clear();
  ui->GetTextList("itemlist")->clear();
  ui->GetWindowList("itemtag")->clear();
  BuildRows(listedItems);
  ui->menuCursor.MoveTo(0, FirstRowY(n));
  // Serial 0 stands for an empty page: the frame and the detail below are made only for another
  // value.
  selectedSerial = 0;
  if (n != 0) selectedSerial = listedItems.begin()->second->serial;
  SlideRowsIn(0, n, 13);

  TWindowList& windows = *ui->GetWindowList("loot");
  TTextList& texts = *ui->GetTextList("loot");
  auto text = texts.begin();
  // k counts the labels, others only those that leave, so the open one makes no gap in the delays
  // 0, 1, 2. The open label starts at 8, after the last of them has taken its 5 steps, and the
  // rows follow from 13, when the label has arrived.
  uint16_t k = 0, others = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++k) {
    if (k == cursor) {
      // The open label ends at alpha 0.5 and the others at 0; ItemListClose tells them apart by
      // that difference.
      slides.windowMoves.push_back(WindowMove().Set(&*window, window->x, window->y, 1.0f, 0.0f, LabelY(n), 0.5f, 5, 8, 1));
      slides.textMoves.push_back(TextMove().Set(&*text, text->x, text->y, 1.0f, 0.0f, LabelY(n), 0.5f, 5, 8, 1));
    } else {
      slides.windowMoves.push_back(WindowMove().SetOffset(&*window, -96.0f, 0.0f, 0.0f, 5, others, 1));
      slides.textMoves.push_back(TextMove().SetOffset(&*text, -96.0f, 0.0f, 0.0f, 5, others, 1));
      ++others;
    }
  }
  if (selectedSerial != 0) {
    TWindowList& frame = *ui->GetWindowList("exp");
    frame.clear();
    frame.emplace_back("exp", "MessageWindow", static_cast<float>(DetailX), static_cast<float>(DetailY), 0.0f, 0,
                       SpriteMode);
    slides.windowMoves.push_back(WindowMove().SetOffset(&frame.back(), 0.0f, 0.0f, 1.0f, 5, 8, 1));
    ui->GetTextList("exp")->clear();
    MakeItemDetail("exp", selectedSerial, 0, 0, true, 8, true);
  }
  LatchPresses();
}

// While moves run, input is not acted on and only the highlight follows the rows. Otherwise the
// chain below takes one action a frame, cursor steps before page turns and these before confirm
// and cancel.
void TMainMenu::ItemListLoop() {
  if (MovesRunning()) {
    if (!StepMoves()) HighlightRows();
    return;
  }
  const uint16_t oldCursor = cursor;
  const uint16_t oldPage = detailPage;
  const size_t rows = ui->GetWindowList("itemtag")->size();
  const bool pairFirstHeld = (tracker->extraBits & TrackerPairFirstDown) != 0;
  const bool pairSecondHeld = (tracker->extraBits & TrackerPairSecondDown) != 0;
  if (cursor + 1u < rows && Repeats(2, 9, 3)) {
    PlaySe(4);
    ++cursor;
  } else if (cursor > 0 && Repeats(1, 9, 3)) {
    PlaySe(4);
    --cursor;
  } else if (pairFirstHeld && detailPage > 0) {
    // Only equipment turns its detail pages. For another kind the branch is still taken, so the
    // held button does nothing and the tests after it are skipped for this frame.
    if (IsEquipmentKind(Item(selectedSerial).kind)) {
      PlaySe(4);
      --detailPage;
    }
  } else if (pairSecondHeld && detailPage < 2) {
    if (IsEquipmentKind(Item(selectedSerial).kind)) {
      PlaySe(4);
      ++detailPage;
    }
  } else if (Pressed(4)) {
    if (categoryMask == GeneralCategory && listPage == 1) {
      PlaySe(4);
      listPage = 0;
      state = &TMainMenu::ItemListPage;
    }
  } else if (Pressed(8)) {
    // ListPage skips PocketSize entries on page 1, so the count has to be above PocketSize for
    // that page to have a row at all.
    if (categoryMask == GeneralCategory && listPage == 0 &&
        items->CountItems(GeneralCategory, TItemManager::ListBag) > TItemManager::PocketSize) {
      PlaySe(4);
      listPage = 1;
      state = &TMainMenu::ItemListPage;
    }
  } else if (ConfirmPressed() || confirmLatch) {
    confirmLatch = 0;
    const TItem& item = Item(selectedSerial);
    // Important items are refused with a sound and the list stays, except these two ids in a
    // dungeon: 9001 opens the action menu there but not in town.
    const bool dungeonUse = FieldKind == DungeonFieldKind && (item.itemId == 9001 || item.itemId == 9002);
    if (item.kind == TItem::KindImportant && !dungeonUse) {
      PlaySe(25);
    } else {
      PlaySe(2);
      state = &TMainMenu::ItemActionOpen;
    }
  } else if (CancelPressed() || cancelLatch || MenuPressed() || closeAllLatch) {
    // The latch carries the menu button over to ItemListClose, which then closes the whole menu
    // instead of returning to the categories.
    if (MenuPressed()) closeAllLatch = 1;
    PlaySe(3);
    cancelLatch = 0;
    state = &TMainMenu::ItemListClose;
  }
  // This has to come before the detail is rebuilt, because it stores the serial of the cursor's
  // row in selectedSerial; in the other order the panel would show the item the cursor has just
  // left.
  HighlightRows();
  if (detailPage != oldPage) {
    ReplaceDetail(selectedSerial, oldPage, detailPage);
  } else if (cursor != oldCursor) {
    ui->GetTextList("exp")->clear();
    MakeItemDetail("exp", selectedSerial, detailPage, 0, true, 0, false);
  }
}

// Turns between the two pages of the general category. Old and new rows are on screen together, so
// the old ones live under the "erase" names until the last move arrives and are emptied only then.
void TMainMenu::ItemListPage() {
  if (MovesRunning()) {
    if (StepMoves()) {
      ui->GetWindowList("itemerasetag")->clear();
      ui->GetWindowList("itemeraselist")->clear();
      ui->GetTextList("itemeraselist")->clear();
      state = &TMainMenu::ItemListLoop;
    }
    LatchPresses();
    return;
  }
  // The renaming frees "itemtag" and "itemlist" for BuildRows, which appends; without it the new
  // rows would land behind the old ones and SlideRowsIn, starting at index 0, would move the wrong
  // rows.
  ui->RenameWindowList("itemtag", "itemerasetag");
  ui->RenameWindowList("itemlist", "itemeraselist");
  ui->RenameTextList("itemlist", "itemeraselist");
  // Counts the old rows and so sets the timing of what follows. With eight of them they leave at
  // delays 0 to 7, the label moves at 8 and the new rows come in from 13.
  uint16_t oldRows = 0;
  ForEachRow(*ui, "itemerasetag", "itemeraselist", [&](TMenuWindow& tag, TMenuWindow& icon, TMenuText& line, size_t) {
    slides.textMoves.push_back(TextMove().SetOffset(&line, -160.0f, 0.0f, 0.0f, 5, oldRows, 1));
    slides.windowMoves.push_back(WindowMove().SetOffset(&icon, -160.0f, 0.0f, 0.0f, 5, oldRows, 1));
    slides.windowMoves.push_back(WindowMove().SetOffset(&tag, -160.0f, 0.0f, 0.0f, 5, oldRows, 1));
    ++oldRows;
  });

  TItemManager::ItemList page;
  ListPage(page);
  const size_t n = page.size();
  TWindowList& windows = *ui->GetWindowList("loot");
  TTextList& texts = *ui->GetTextList("loot");
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    // The label is found by its mask, since the cursor is a row index here and no longer the
    // category's.
    if (window->extra != categoryMask) continue;
    slides.windowMoves.push_back(WindowMove().Set(&*window, window->x, window->y, window->alpha, 0.0f, LabelY(n),
                                           window->alpha, 5, oldRows, 1));
    slides.textMoves.push_back(TextMove().Set(&*text, text->x, text->y, text->alpha, 0.0f, LabelY(n), text->alpha, 5,
                                       oldRows, 1));
  }
  BuildRows(page);
  ui->menuCursor.MoveTo(0, FirstRowY(n));
  // Kept because the old item's detail still has to fade out after selectedSerial has moved to the
  // new page's first item.
  const uint32_t oldSerial = selectedSerial;
  if (n != 0) selectedSerial = page.begin()->second->serial;
  SlideRowsIn(0, n, static_cast<uint16_t>(oldRows + 5));
  cursor = 0;
  ui->GetTextList("exp")->clear();
  MakeItemDetail("exp", oldSerial, detailPage, 0, false, 0, true);
  if (n != 0) MakeItemDetail("exp", selectedSerial, detailPage, 0, true, 3, true);
  LatchPresses();
}

// Undoes ItemListOpen: the rows leave, the labels return and TopLoop takes over, or the menu ends
// if it was asked to close altogether.
void TMainMenu::ItemListClose() {
  if (MovesRunning()) {
    if (StepMoves()) {
      if (closeAllFlag) Finish();
      state = &TMainMenu::TopLoop;
    }
    LatchPresses();
    return;
  }
  const size_t n = ui->GetWindowList("itemtag")->size();
  // Copied on the first frame, so the choice between ending and returning is settled before the
  // slides; TopLoop tests the latch itself for a press that comes later.
  if (closeAllLatch) closeAllFlag = 1;
  for (size_t row = 0; row < n; ++row) MoveRow(row, -160.0f, 0.0f, 0.0f, static_cast<uint16_t>(row));

  TWindowList& windows = *ui->GetWindowList("loot");
  TTextList& texts = *ui->GetTextList("loot");
  auto text = texts.begin();
  uint16_t k = 0, hidden = 0;
  const auto afterRows = static_cast<uint16_t>(n + 5);
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++k) {
    // The open label was left at 0.5 and the hidden ones at 0, so 0.4 separates them. Its index
    // goes back into the cursor, which makes TopLoop highlight the category the player came from.
    const bool open = window->alpha >= 0.4f;
    if (closeAllLatch) {
      if (!open) continue;
      slides.windowMoves.push_back(WindowMove().SetOffset(&*window, -96.0f, 0.0f, 0.0f, 5, afterRows, 1));
      slides.textMoves.push_back(TextMove().SetOffset(&*text, -96.0f, 0.0f, 0.0f, 5, afterRows, 1));
      cursor = k;
    } else if (open) {
      const float home = CategoryTop + 32.0f * k;
      slides.windowMoves.push_back(WindowMove().Set(&*window, window->x, window->y, 0.5f, 0.0f, home, 1.0f, 5, afterRows, 1));
      slides.textMoves.push_back(TextMove().Set(&*text, text->x, text->y, 0.5f, 0.0f, home, 1.0f, 5, afterRows, 1));
      cursor = k;
      ui->menuCursor.MoveTo(0, static_cast<int32_t>(home));
    } else {
      // The hidden labels wait until the open one is home: with eight rows it starts at 13 and
      // needs 5 steps, and they follow at 18, 19 and 20.
      const auto delay = static_cast<uint16_t>(n + 10 + hidden++);
      slides.windowMoves.push_back(WindowMove().SetOffset(&*window, 96.0f, 0.0f, 0.5f, 5, delay, 1));
      slides.textMoves.push_back(TextMove().SetOffset(&*text, 96.0f, 0.0f, 0.5f, 5, delay, 1));
    }
  }
  TWindowList& frame = *ui->GetWindowList("exp");
  if (!frame.empty()) slides.windowMoves.push_back(WindowMove().SetOffset(&frame.front(), 0.0f, 0.0f, 0.0f, 5, 0, 1));
  // With no rows there is no selected item to look up, so the detail is left out.
  if (n != 0) {
    ui->GetTextList("exp")->clear();
    MakeItemDetail("exp", selectedSerial, detailPage, 0, false, 0, true);
  }
  LatchPresses();
}
