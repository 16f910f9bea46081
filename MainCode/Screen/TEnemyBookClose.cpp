// The book's slide-out: the model goes, everything slides 32 pixels right
// and fades; when the last move arrives the screen is covered, the field is
// given back and the loop removes itself in the same update.
#include <iterator>

#include "Interface/TInterfaceManager.h"
#include "Screen/EnemyBookLayout.h"
#include "Screen/TEnemyBookLoop.h"

// The first call finds the book idle and queues the slide-out; the following calls take the upper
// branch and step it until every move has arrived. Setting leaving there makes Update clean up
// before it returns.
void TEnemyBookLoop::UpdateClose() {
  if (!IsIdle()) {
    if (UpdateMoves()) {
      interfaceFirst = 1;
      ui->fadeLevel = 1.0f;
      leaving = 1;
    }
    return;
  }
  ReleaseModel();

  constexpr uint16_t WindowDelays[] = {10, 5, 5, 0};
  size_t k = 0;
  for (TMenuWindow& window : *ui->GetWindowList(BookList)) {
    // Windows beyond the fourth start without delay, as do texts beyond the second below.
    const uint16_t delay = k < std::size(WindowDelays) ? WindowDelays[k] : 0;
    windowMoves.push_back(WindowMove().SetOffset(&window, 32.0f, 0.0f, 0.0f, 10, delay, 1));
    ++k;
  }
  constexpr uint16_t TextDelays[] = {10, 5};
  k = 0;
  for (TMenuText& text : *ui->GetTextList(BookList)) {
    const uint16_t delay = k < std::size(TextDelays) ? TextDelays[k] : 0;
    textMoves.push_back(TextMove().SetOffset(&text, 32.0f, 0.0f, 0.0f, 10, delay, 1));
    ++k;
  }
  for (TMenuText& text : *ui->GetTextList(LabelList)) {
    textMoves.push_back(TextMove().SetOffset(&text, 32.0f, 0.0f, 0.0f, 10, 5, 1));
  }
  TArrowMarker* arrows = ui->arrowMarkers.data();
  struct Slide {
    size_t arrow;
    float x, y;
  };
  constexpr Slide Arrows[] = {{TInterfaceManager::LeftArrow, 8, 216},
                              {TInterfaceManager::RightArrow, 296, 216},
                              {TInterfaceManager::UpArrow, 152, 146},
                              {TInterfaceManager::DownArrow, 152, 290}};
  for (const Slide& s : Arrows) {
    TArrowMarker& arrow = arrows[s.arrow];
    // The arrow's present opacity is the start value, so an arrow that was hidden stays hidden
    // while it slides.
    arrowMoves.push_back(ArrowMove().Set(&arrow, s.x, s.y, arrow.opacity, s.x + 32.0f, s.y, 0.0f, 10, 0, 1));
  }
  for (TMenuText& row : *ui->GetTextList(RowList)) {
    textMoves.push_back(TextMove().SetOffset(&row, 32.0f, 0.0f, 0.0f, 10, 0, 1));
  }
  // The list can be cleared because no move points into it: the book was idle on entry and the
  // moves queued above belong to other lists. ShowDetail then adds the texts again and fades them
  // out in place.
  ui->GetTextList(DetailList)->clear();
  if (selectedMonster != 0) ShowDetail(DetailList, selectedMonster, 0, false, 0, true);
}
