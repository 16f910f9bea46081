/*
 * Fades menu rows by a fixed step per call, clamped at both ends, so going from 0.5 to 1.0 takes
 * about ten calls.
 */
#include "Menu/MenuColumn.h"

#include <algorithm>

float StepHighlight(TMenuWindow& window, bool lit) {
  window.alpha = lit ? std::min(window.alpha + 0.05f, 1.0f) : std::max(window.alpha - 0.05f, 0.5f);
  return window.alpha;
}

TMenuWindow* HighlightColumn(TInterfaceManager& ui, TWindowList& windows, TTextList& texts, size_t rows, size_t lit) {
  TMenuWindow* found = nullptr;
  auto text = texts.begin();
  size_t row = 0;
  // Ends at the shortest of both lists and `rows`; a `lit` beyond that leaves the cursor unmoved.
  for (auto window = windows.begin(); window != windows.end() && text != texts.end() && row < rows;
       ++window, ++text, ++row) {
    if (row == lit) {
      found = &*window;
      ui.menuCursor.MoveTo(static_cast<int32_t>(window->x), static_cast<int32_t>(window->y));
    }
    text->alpha = StepHighlight(*window, row == lit);
  }
  return found;
}
