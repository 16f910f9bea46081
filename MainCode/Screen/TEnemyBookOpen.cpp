// The book's slide-in: the windows, the title, the heading and the category
// label come 32 pixels in from the right, the first page's rows drop into
// place, the first monster's panel fades in; once every move has arrived
// its model appears and browsing begins.
#include <iterator>

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Interface/TInterfaceManager.h"
#include "Screen/EnemyBookLayout.h"
#include "Screen/TEnemyBookLoop.h"

namespace {

// One window of the slide-in. x and y are where it is built, 32 pixels right of where it comes to
// rest: select1 starts at 32 and ends at 0.
struct Placed {
  const char* name;
  const char* sizeName;
  float x, y;
  uint16_t delay;
};
// Where each window is built and its delay in the slide-in.
constexpr Placed Windows[] = {
    {"select1", "160x32", 32, 0, 14}, {"select2", "128x32", 64, 96, 19},
    {"select3", "128x32", 192, 96, 19}, {"select4", "256x192", 64, 128, 24}};
constexpr uint32_t WindowExtra = 0;
constexpr uint32_t WindowMode = 48;

}  // namespace

// Called again and again while the book opens. The first pass finds the screen idle, fills the
// lists and queues the moves; after that IsIdle is false and each pass only steps the moves, until
// UpdateMoves reports the last one finished.
void TEnemyBookLoop::UpdateOpen() {
  ui->fadeLevel = 0.0f;
  TWindowList& windows = *ui->GetWindowList(BookList);
  TTextList& texts = *ui->GetTextList(BookList);
  TTextList& label = *ui->GetTextList(LabelList);
  if (windows.empty()) {
    for (const Placed& w : Windows) windows.emplace_back(w.name, w.sizeName, w.x, w.y, 0.0f, WindowExtra, WindowMode);
  }
  if (texts.empty()) {
    texts.emplace_back("モンスター図鑑", 32.0f, 0.0f, 0.0f, 160.0f, 32.0f, 0);
    texts.emplace_back("モンスター", 64.0f, 96.0f, 0.0f, 128.0f, 32.0f, 0);
  }
  if (label.empty()) label.emplace_back(CategoryLabels[category], 192.0f, 96.0f, 0.0f, 128.0f, 32.0f, 0);

  if (!IsIdle()) {
    if (UpdateMoves()) {
      if (selectedMonster != 0) ShowModel(selectedMonster);
      state = &TEnemyBookLoop::UpdateList;
    }
    return;
  }

  size_t k = 0;
  for (TMenuWindow& window : windows) {
    // The delay is looked up by position, so the list must hold just the table's windows in the
    // table's order. The last one waits 24 frames and moves for 10, ending at 34, where the rows
    // begin.
    windowMoves.push_back(WindowMove().SetOffset(&window, -32.0f, 0.0f, 1.0f, 10, Windows[k].delay, 1));
    ++k;
  }
  constexpr uint16_t TextDelays[] = {14, 19};
  k = 0;
  for (TMenuText& text : texts) {
    if (k < std::size(TextDelays)) textMoves.push_back(TextMove().SetOffset(&text, -32.0f, 0.0f, 1.0f, 10, TextDelays[k], 1));
    ++k;
  }
  for (TMenuText& text : label) textMoves.push_back(TextMove().SetOffset(&text, -32.0f, 0.0f, 1.0f, 10, 19, 1));
  TArrowMarker* arrows = ui->arrowMarkers.data();
  arrowMoves.push_back(ArrowMove().Set(&arrows[TInterfaceManager::LeftArrow], 40, 216, 0, 8, 216, 1, 10, 24, 1));
  arrowMoves.push_back(ArrowMove().Set(&arrows[TInterfaceManager::RightArrow], 328, 216, 0, 296, 216, 1, 10, 24, 1));

  const uint32_t count = Fetch(0);
  // The map is ordered by book number, so this is the lowest entry. With nothing fetched the id
  // stays 0, and neither panel nor model is shown.
  if (!fetched.empty()) selectedMonster = BookMonsterId(*fetched.begin()->second);
  TTextList& rows = *ui->GetTextList(RowList);
  uint16_t r = 0;
  for (const auto& [bookNumber, entry] : fetched) {
    // A ninth entry may have been fetched; it only lights the down arrow and gets no row.
    if (r >= PageRows) break;
    AddRow(RowList, *entry);
    const float y = RowY(r);
    if (r == 0) {
      textMoves.push_back(TextMove().Set(&rows.back(), RowX, y, 0.0f, RowX, y, 1.0f, 3, 34, 1));
    } else {
      // Later rows start one row height above their place and one frame apart: row 7 waits 41
      // frames and lands at 44.
      textMoves.push_back(TextMove().Set(&rows.back(), RowX, y - RowHeight, 0.0f, RowX, y, DimAlpha, 3,
                                         static_cast<uint16_t>(34 + r), 1));
    }
    ++r;
  }
  // The first page has nothing above it, so the up arrow stays at alpha 0.
  arrowMoves.push_back(ArrowMove().Set(&arrows[TInterfaceManager::UpArrow], 152, 146, 0, 152, 146, 0, 3, 34, 1));
  const float below = count == FetchRows ? 1.0f : 0.0f;
  arrowMoves.push_back(ArrowMove().Set(&arrows[TInterfaceManager::DownArrow], 152, 290, 0, 152, 290, below, 3, 34, 1));
  ui->menuCursor.MoveTo(static_cast<int32_t>(RowX), static_cast<int32_t>(RowY(0)));
  if (selectedMonster != 0) ShowDetail(DetailList, selectedMonster, 0, true, 34, true);
}
