// Browsing the book: the turn buttons turn the model, up and down move the
// cursor and scroll the page by one entry at its ends (a held direction
// repeats every second frame from the tenth), left and right change the
// category, cancel closes. The cursor's row chooses the monster shown.
#include <algorithm>
#include <iterator>

#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Screen/EnemyBookLayout.h"
#include "Screen/TEnemyBookLoop.h"

namespace {

constexpr uint8_t DirectionUp = 1;
constexpr uint8_t DirectionDown = 2;
constexpr uint8_t DirectionLeft = 4;
constexpr uint8_t DirectionRight = 8;
constexpr int ConfirmGroup = 0;
constexpr int CancelGroup = 1;
constexpr uint32_t CursorSe = 4;
constexpr uint32_t CloseSe = 3;

const TButtonTracker& Pad() { return *SharedButtonTracker; }

// The direction's press edge with the pad pointing that way.
bool Pressed(uint8_t direction) { return (Pad().directionBits & direction) != 0 && Pad().direction == direction; }

// A held direction counts in its 10th, 12th, 14th frame and so on, besides the first press.
bool PressedOrRepeated(uint8_t direction) {
  const TButtonTracker& pad = Pad();
  const bool repeated =
      pad.heldDirection == direction && pad.sameDirectionFrames >= 10 && pad.sameDirectionFrames % 2 == 0;
  return Pressed(direction) || repeated;
}

bool NoDirection() { return Pad().direction == 0; }

// Call this only when no move is running, since a pending move may still point to a text that is
// erased here.
void EraseFaded(TTextList& texts) {
  texts.remove_if([](const TMenuText& text) { return text.alpha <= 0.0f; });
}

}  // namespace

// While moves or message commands are pending, input is ignored and only the moves are stepped.
// Once idle, one action is taken per update: turning, moving the cursor, scrolling or changing the
// category, tried in that order.
void TEnemyBookLoop::UpdateList() {
  if (!IsIdle()) {
    if (UpdateMoves()) {
      EraseFaded(*ui->GetTextList(RowList));
      EraseFaded(*ui->GetTextList(LabelList));
    }
    return;
  }
  // Refills the page's entries; ScrollDown needs both the count and the entries fetched here.
  const uint32_t count = Fetch(pageOffsets[category]);
  const bool confirm = Pad().IsPressed(ConfirmGroup);
  const bool cancel = Pad().IsPressed(CancelGroup);
  if (!confirm && !cancel) {
    const bool down = PressedOrRepeated(DirectionDown);
    const bool up = PressedOrRepeated(DirectionUp);
    // Turning and cursor moves go on to RefreshRows. Scrolling and category changes return
    // instead, because RefreshRows would overwrite the alphas of rows that have just begun to
    // move.
    if (Turn() || MoveCursor(down, up)) {
    } else if (ScrollUp(up) || ScrollDown(down, count) || ChangeCategory()) {
      return;
    }
  }
  RefreshRows();
  // Confirm pressed together with cancel, or a direction held, keeps the book open.
  if (IsIdle() && NoDirection() && !confirm && cancel) {
    PlaySe(CloseSe);
    // The closing state is first called in the next update.
    state = &TEnemyBookLoop::UpdateClose;
  }
}

// Works only while no direction is held. The angle is in degrees and wraps at both ends, and a
// true result keeps the cursor still for this update.
bool TEnemyBookLoop::Turn() {
  if (!NoDirection()) return false;
  if (Pad().extraBits & TrackerPairSecondDown) {
    turnAngle -= TurnStep;
    if (turnAngle < 0.0f) turnAngle += 360.0f;
    return true;
  }
  if (Pad().extraBits & TrackerPairFirstDown) {
    turnAngle += TurnStep;
    if (turnAngle > 360.0f) turnAngle -= 360.0f;
    return true;
  }
  return false;
}

bool TEnemyBookLoop::MoveCursor(bool down, bool up) {
  const size_t rows = ui->GetTextList(RowList)->size();
  // Adding 1 on the left instead of subtracting it from rows keeps the test right for an empty
  // list, where rows - 1 would wrap to a huge number.
  if (down && cursorRow + 1u < rows) {
    PlaySe(CursorSe);
    ++cursorRow;
    return true;
  }
  if (up && cursorRow > 0) {
    PlaySe(CursorSe);
    --cursorRow;
    return true;
  }
  return false;
}

// Replaces all rows by the entries in fetched and slides them from fromY to toY. The caller must
// have fetched the wanted entries, and both alpha arrays need a value for each of them.
void TEnemyBookLoop::RebuildRows(float fromY, float toY, const float* fromAlpha, const float* toAlpha) {
  TTextList& rows = *ui->GetTextList(RowList);
  rows.clear();
  uint16_t r = 0;
  for (const auto& [bookNumber, entry] : fetched) {
    AddRow(RowList, *entry);
    const float dy = RowHeight * static_cast<float>(r);
    textMoves.push_back(TextMove().Set(&rows.back(), RowX, fromY + dy, fromAlpha[r], RowX, toY + dy, toAlpha[r], 3, 0, 0));
    ++r;
  }
}

bool TEnemyBookLoop::ScrollUp(bool up) {
  if (cursorRow != 0 || !up || pageOffsets[category] == 0) return false;
  PlaySe(CursorSe);
  --pageOffsets[category];
  // Fetched after the step back, so the new entry comes first. The rows start one row too high and
  // slide down: the new one fades in, the old top row dims and the last one fades out, to be
  // erased by UpdateList.
  Fetch(pageOffsets[category]);
  constexpr float from[FetchRows] = {0.0f, 1.0f, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha};
  constexpr float to[FetchRows] = {1.0f, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, 0.0f};
  RebuildRows(RowY(0) - RowHeight, RowY(0), from, to);
  // The row that just left the page lies below it, so there is certainly something to scroll down
  // to.
  ui->arrowMarkers[TInterfaceManager::DownArrow].opacity = 1.0f;
  ui->arrowMarkers[TInterfaceManager::UpArrow].opacity = pageOffsets[category] > 0 ? 1.0f : 0.0f;
  return true;
}

bool TEnemyBookLoop::ScrollDown(bool down, uint32_t count) {
  // A full fetch means that one more entry follows the page; with fewer there is nothing to scroll
  // to.
  if (cursorRow != PageRows - 1 || !down || count != FetchRows) return false;
  PlaySe(CursorSe);
  ++pageOffsets[category];
  constexpr float from[FetchRows] = {DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, 1.0f, 0.0f};
  constexpr float to[FetchRows] = {0.0f, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, DimAlpha, 1.0f};
  // The rows are still those UpdateList fetched at the old offset: the old top row fades out while
  // the extra last row slides in. Fetching before this call would animate the wrong entries.
  RebuildRows(RowY(0), RowY(0) - RowHeight, from, to);
  ui->arrowMarkers[TInterfaceManager::UpArrow].opacity = 1.0f;
  const uint32_t below = Fetch(pageOffsets[category]);
  ui->arrowMarkers[TInterfaceManager::DownArrow].opacity = below == FetchRows ? 1.0f : 0.0f;
  return true;
}

bool TEnemyBookLoop::ChangeCategory() {
  const bool left = Pressed(DirectionLeft);
  const bool right = Pressed(DirectionRight);
  if (!left && !right) return false;
  // Left moves everything to the right, right to the left.
  const float way = left ? 1.0f : -1.0f;
  // Wraps at both ends; adding CategoryCount - 1 steps back without going below zero. Each
  // category keeps its own page offset, while the cursor returns to the first row.
  category = static_cast<uint8_t>(left ? (category + CategoryCount - 1) % CategoryCount : (category + 1) % CategoryCount);

  TTextList& labels = *ui->GetTextList(LabelList);
  // The old labels get their moves before the new one is appended, so the new one is not sent away
  // with them; the rows below follow the same order. On left, the old label moves 12 pixels right
  // and the new one comes from 148 to 160.
  for (TMenuText& old : labels) textMoves.push_back(TextMove().SetOffset(&old, 12.0f * way, 0.0f, 0.0f, 5, 3, 1));
  labels.emplace_back(CategoryLabels[category], 160.0f - 12.0f * way, 96.0f, 0.0f, 128.0f, 32.0f, 0);
  textMoves.push_back(TextMove().Set(&labels.back(), labels.back().x, 96.0f, 0.0f, 160.0f, 96.0f, 1.0f, 5, 3, 1));

  TTextList& rows = *ui->GetTextList(RowList);
  for (TMenuText& old : rows) textMoves.push_back(TextMove().SetOffset(&old, 24.0f * way, 0.0f, 0.0f, 5, 0, 1));
  cursorRow = 0;
  const uint32_t count = Fetch(pageOffsets[category]);
  uint16_t r = 0;
  for (const auto& [bookNumber, entry] : fetched) {
    // The extra entry of a full fetch gets no row here; it only decides whether the down arrow
    // shows.
    if (r >= PageRows) break;
    AddRow(RowList, *entry);
    const float y = RowY(r);
    textMoves.push_back(TextMove().Set(&rows.back(), RowX - 24.0f * way, y, 0.0f, RowX, y, r == 0 ? 1.0f : DimAlpha, 5, 3, 1));
    ++r;
  }
  ui->arrowMarkers[TInterfaceManager::UpArrow].opacity = pageOffsets[category] > 0 ? 1.0f : 0.0f;
  ui->arrowMarkers[TInterfaceManager::DownArrow].opacity = count == FetchRows ? 1.0f : 0.0f;
  return true;
}

void TEnemyBookLoop::RefreshRows() {
  TTextList& rows = *ui->GetTextList(RowList);
  uint16_t r = 0;
  for (TMenuText& row : rows) {
    if (r == cursorRow) {
      row.alpha = 1.0f;
      ui->menuCursor.MoveTo(static_cast<int32_t>(row.x), static_cast<int32_t>(row.y));
      // The model and the panel are rebuilt only when the cursor's row belongs to another monster,
      // not in every update.
      if (row.tag != selectedMonster) {
        selectedMonster = row.tag;
        // ShowDetail appends, so the former monster's texts have to go first.
        ui->GetTextList(DetailList)->clear();
        ShowModel(selectedMonster);
        ShowDetail(DetailList, selectedMonster, 0, true, 0, false);
      }
    } else {
      row.alpha = DimAlpha;
    }
    ++r;
  }
}
