// The moves, arrows, place header and item rows that the repair and refine
// screens share.
#include <iterator>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Event/TMessageWindow.h"
#include "Event/TWaitCommands.h"
#include "Interface/TInterfaceManager.h"

namespace {

constexpr float RowX = TBlackSmithMenu::ListRowX;
// Rows count down from here in 16-pixel steps: row 0 stands at y 162, row 7, the last of a full
// page, at 274. A ninth item, index 8, would fall at 290, and the scrolling code uses that place
// for the row entering or leaving at the bottom.
constexpr float RowTop = 162.0f;
constexpr float RowHeight = 16.0f;
constexpr float HeaderY = 106.0f;

// The place header's slots while it turns: three hidden at each side of the
// nine that stand (slots 3 to 11).
constexpr float SlotX[15] = {202, 214, 226, 268, 280, 292, 334, 346, 358, 400, 412, 424, 466, 478, 490};
// The three groups that stand have positive values, full only in the middle one (slots 6 to 8).
// The hidden slots are negative, which keeps a glyph there unseen and also gives TrimPlaceHeader
// the sign by which it finds the surplus group.
constexpr float SlotAlpha[15] = {-0.5f, -0.4f, -0.3f, 0.3f, 0.4f, 0.5f, 1.0f, 1.0f,
                                 1.0f,  0.5f,  0.4f,  0.3f, -0.3f, -0.4f, -0.5f};
constexpr int StandingSlot = 3;

// The full-width space pads the two-character name to three glyphs, so that every group fills
// exactly three slots.
constexpr const char* Storage[3] = {"倉", "　", "庫"};
constexpr const char* Bag[3] = {"所", "持", "品"};

float RowY(size_t row) { return RowTop + RowHeight * static_cast<float>(row); }

}  // namespace

// The start is read from the window when the move is queued, not when its delay runs out. Two
// moves queued together for one window therefore share the same start. The move is given the
// window's address, so the element has to stay in its list until the move is done.
void TBlackSmithMenu::MoveWindow(TMenuWindow& window, float toX, float toY, float toAlpha, uint16_t steps,
                                 uint16_t delay, uint16_t moveMode) {
  slides.windowMoves.push_back(
      WindowMove().Set(&window, window.x, window.y, window.alpha, toX, toY, toAlpha, steps, delay, moveMode));
}

void TBlackSmithMenu::MoveText(TMenuText& text, float toX, float toY, float toAlpha, uint16_t steps, uint16_t delay,
                               uint16_t moveMode) {
  slides.textMoves.push_back(
      TextMove().Set(&text, text.x, text.y, text.alpha, toX, toY, toAlpha, steps, delay, moveMode));
}

// A row is a window and a text that have to travel together, so both get the same target, steps
// and delay. Each still starts from its own current place.
void TBlackSmithMenu::MoveEntry(TMenuWindow& window, TMenuText& text, float toX, float toY, float toAlpha,
                                uint16_t steps, uint16_t delay) {
  MoveWindow(window, toX, toY, toAlpha, steps, delay);
  MoveText(text, toX, toY, toAlpha, steps, delay);
}

// Unlike MoveEntry, the start is given and not read, so window and text begin at the same point
// wherever they stand now. The row builders use it for rows made just before.
void TBlackSmithMenu::MoveRow(TMenuWindow& window, TMenuText& text, float fromX, float fromY, float fromAlpha,
                              float toX, float toY, float toAlpha, uint16_t steps, uint16_t delay,
                              uint16_t moveMode) {
  slides.windowMoves.push_back(
      WindowMove().Set(&window, fromX, fromY, fromAlpha, toX, toY, toAlpha, steps, delay, moveMode));
  slides.textMoves.push_back(TextMove().Set(&text, fromX, fromY, fromAlpha, toX, toY, toAlpha, steps, delay, moveMode));
}

void TBlackSmithMenu::MoveMarker(size_t marker, float fromX, float fromY, float fromAlpha, float toX, float toY,
                                 float toAlpha, uint16_t steps, uint16_t delay, uint16_t moveMode) {
  slides.markerMoves.push_back(MarkerMove().Set(&interfaceManager->arrowMarkers[marker], fromX, fromY, fromAlpha, toX,
                                                toY, toAlpha, steps, delay, moveMode));
}

void TBlackSmithMenu::SetMarkerAlpha(size_t marker, float alpha) const {
  interfaceManager->arrowMarkers[marker].opacity = alpha;
}

void TBlackSmithMenu::PointAt(float x, float y) const {
  interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// Pages run from 0 to lastPage inclusive. With lastPage 0 both arrows are hidden.
void TBlackSmithMenu::SetPageArrows(uint16_t lastPage) const {
  SetMarkerAlpha(TInterfaceManager::LeftArrow, expPage != 0 ? 1.0f : 0.0f);
  SetMarkerAlpha(TInterfaceManager::RightArrow, expPage != lastPage ? 1.0f : 0.0f);
}

// Returns the page as it was before the buttons were read, so a caller can compare it with expPage
// to learn whether the page turned. The limits are tested before each step, which keeps the
// unsigned expPage from passing below 0.
uint16_t TBlackSmithMenu::ReadPageButtons(uint16_t lastPage, bool leftward) {
  const uint16_t oldPage = expPage;
  if (NoPress() && !DirectionHeld()) {
    if (PageBackHeld() && expPage > 0) {
      PlaySe(4);
      --expPage;
    }
    if (PageOnHeld() && expPage < lastPage) {
      PlaySe(4);
      ++expPage;
    }
  }
  // The net change is what counts: from page 1 of 0 to 2, back and on held together lead to 0 and
  // to 1 again, and nothing is rebuilt.
  if (expPage != oldPage) {
    TurnDetailPage(oldPage, leftward);
    SetPageArrows(lastPage);
  }
  return oldPage;
}

// Expects expPage to hold the new page already. The panel is emptied and both pages are built into
// the same list, the old one to go out and the new one to come in.
void TBlackSmithMenu::TurnDetailPage(uint16_t oldPage, bool leftward, uint32_t compareSerial) {
  TTextList& panel = *interfaceManager->GetTextList("exp");
  // Has to be read before the clear. An empty panel has no old page to send away, so only the new
  // one is built.
  const bool shown = !panel.empty();
  panel.clear();
  // leftward mirrors the turn. From page 0 to 1 with leftward false this is true, and the old page
  // gets 2 and the new one 1; with leftward true the two codes change places.
  const bool toRight = (expPage > oldPage) != leftward;
  if (shown) MakeItemDetail("exp", itemSerial, oldPage, toRight ? 2 : 1, false, 0, compareSerial, true);
  // The new page is delayed by 3, while the old one above starts at once.
  MakeItemDetail("exp", itemSerial, expPage, toRight ? 1 : 2, true, 3, compareSerial, true);
}

// ---- the place header --------------------------------------------------------------

void TBlackSmithMenu::BuildPlaceHeader(const std::string& list) {
  TTextList& glyphs = *interfaceManager->GetTextList(list);
  // A header that is already built is left alone, so repeated calls do not add a second set of
  // glyphs.
  if (!glyphs.empty()) return;
  for (const auto* group : {Storage, Bag, Storage}) {
    for (int k = 0; k < 3; ++k) glyphs.emplace_back(group[k], 0.0f, 0.0f, 0.0f, 0.0f, 32.0f, 0);
  }
}

// Each glyph starts 32 pixels right of its slot, unseen, and moves to its slot's place and alpha:
// the first goes from x 300 to 268 and ends at 0.3. The list should hold the nine standing glyphs,
// as the slots are dealt out in list order from 3.
void TBlackSmithMenu::SlidePlaceHeaderIn(const std::string& list) {
  int slot = StandingSlot;
  for (TMenuText& glyph : *interfaceManager->GetTextList(list)) {
    slides.textMoves.push_back(TextMove().Set(&glyph, SlotX[slot] + 32.0f, HeaderY, 0.0f, SlotX[slot], HeaderY,
                                              SlotAlpha[slot], 10, 0, 1));
    ++slot;
  }
}

// The start comes from the slot tables and not from the glyphs, so this expects the header to be
// at rest.
void TBlackSmithMenu::SlidePlaceHeaderOut(const std::string& list) {
  int slot = StandingSlot;
  for (TMenuText& glyph : *interfaceManager->GetTextList(list)) {
    slides.textMoves.push_back(TextMove().Set(&glyph, SlotX[slot], HeaderY, SlotAlpha[slot], SlotX[slot] + 32.0f,
                                              HeaderY, 0.0f, 10, 0, 1));
    ++slot;
  }
}

// Both shifts are offsets in x from the standing slots, so 0 means the normal place. The shown
// flags choose between the slot's own alpha and 0 at each end of the move.
void TBlackSmithMenu::MoveTabRow(float fromShift, bool fromShown, float toShift, bool toShown, uint16_t delay) {
  int slot = StandingSlot;
  for (TMenuText& glyph : *interfaceManager->GetTextList("select")) {
    // Whatever follows the first nine glyphs in the list is not part of the header and is left
    // unmoved.
    if (slot >= StandingSlot + 9) break;
    const float alpha = SlotAlpha[slot];
    slides.textMoves.push_back(TextMove().Set(&glyph, SlotX[slot] + fromShift, HeaderY, fromShown ? alpha : 0.0f,
                                              SlotX[slot] + toShift, HeaderY, toShown ? alpha : 0.0f, 10, delay, 1));
    ++slot;
  }
}

// Passing SlotX[6] as the middle makes the strip's shift 0. listSource goes by reference and is
// switched by the call.
void TBlackSmithMenu::TurnPlaceHeader(const std::string& list, bool left) {
  TurnPlaceStrip(list, left, listSource, SlotX[6], Bag);
}

// Left brings the name of the other place in from the left: its glyphs go
// in front and all twelve move one group right; right the mirror.
void TBlackSmithMenu::TurnPlaceStrip(const std::string& list, bool left, uint16_t& source, float middleX,
                                     const char* const (&bagName)[3]) {
  TTextList& glyphs = *interfaceManager->GetTextList(list);
  // Must be chosen before source is switched. The groups alternate, so the one added at the outer
  // edge carries the name of the place being left: storage, bag, storage turned left becomes bag,
  // storage, bag, storage, and storage arrives in the middle.
  const auto* group = source == TItemManager::ListBag ? bagName : Storage;
  source = source == TItemManager::ListBag ? TItemManager::ListStorage : TItemManager::ListBag;
  // Moves the whole strip so that its middle group starts at middleX; the slot spacing stays as it
  // is.
  const float shift = middleX - SlotX[6];
  for (int k = 0; k < 3; ++k) {
    // Adding at the front reverses the order, so the glyphs are taken last to first to read
    // correctly afterwards.
    const char* glyph = left ? group[2 - k] : group[k];
    if (left) {
      glyphs.emplace_front(glyph, 0.0f, 0.0f, 0.0f, 0.0f, 32.0f, 0);
    } else {
      glyphs.emplace_back(glyph, 0.0f, 0.0f, 0.0f, 0.0f, 32.0f, 0);
    }
  }
  int slot = 0;
  for (TMenuText& glyph : glyphs) {
    // Turning left, the first glyph goes from slot 0 to 3 (x 202 to 268, alpha -0.5 to 0.3) and
    // the twelfth from 11 to 14. Turning right, they go from 3 to 0 and from 14 to 11.
    const int from = left ? slot : slot + 3;
    const int to = left ? slot + 3 : slot;
    slides.textMoves.push_back(TextMove().Set(&glyph, SlotX[from] + shift, HeaderY, SlotAlpha[from],
                                              SlotX[to] + shift, HeaderY, SlotAlpha[to], 5, 0, 1));
    ++slot;
  }
}

// Call it when the turn's moves have ended. While a left turn is still running its front glyphs
// can have negative alpha too, and the group coming in would be taken for the surplus one.
void TBlackSmithMenu::TrimPlaceHeader(const std::string& list) {
  TTextList& glyphs = *interfaceManager->GetTextList(list);
  if (glyphs.size() <= 9) return;
  // After a right turn the front glyph rests in slot 0 at -0.5, so the front group goes. After a
  // left turn it rests in slot 3 at 0.3, and the hidden group is at the back.
  if (glyphs.front().alpha < 0.0f) {
    glyphs.erase(glyphs.begin(), std::next(glyphs.begin(), 3));
  } else {
    glyphs.erase(std::prev(glyphs.end(), 3), glyphs.end());
  }
}

// ---- rows --------------------------------------------------------------------------

void TBlackSmithMenu::RemoveFadedRows(const std::string& list) {
  // The two lists run in parallel: the window and the text at the same position form one row. They
  // are walked and erased together so that later rows keep their partners.
  TWindowList& windows = *interfaceManager->GetWindowList(list);
  TTextList& texts = *interfaceManager->GetTextList(list);
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end() && text != texts.end();) {
    // Only the window's alpha decides. The test includes negative values because a serviced row
    // fades to -0.5.
    if (window->alpha <= 0.0f) {
      window = windows.erase(window);
      text = texts.erase(text);
    } else {
      ++window;
      ++text;
    }
  }
}

// Adds every item given, including a ninth past the page, which the scrolling moves need.
void TBlackSmithMenu::AppendRows(const std::string& list, const ItemPage& rows, uint8_t priceMode) {
  for (const TItemManager::ItemPtr& item : rows) MakeItemLine(list, list, &*item, true, priceMode);
}

void TBlackSmithMenu::EmptyRows(const std::string& list) {
  interfaceManager->GetWindowList(list)->clear();
  interfaceManager->GetTextList(list)->clear();
}

// Rows already in the list are not touched; the new ones go behind them and only these are moved.
// A negative litRow means that no row is chosen: all end at 0.5 and the cursor stays where it is.
void TBlackSmithMenu::SlideRowsIn(const std::string& list, const ItemPage& rows, uint8_t priceMode,
                                  uint16_t baseDelay, float x, int litRow, uint16_t delayStep) {
  TWindowList& windows = *interfaceManager->GetWindowList(list);
  TTextList& texts = *interfaceManager->GetTextList(list);
  // Marks where the new rows begin. It serves for both lists, which relies on them having equal
  // length.
  const size_t before = windows.size();
  for (size_t i = 0; i < rows.size() && i < 8; ++i) MakeItemLine(list, list, &*rows[i], true, priceMode);
  auto text = std::next(texts.begin(), static_cast<std::ptrdiff_t>(before));
  size_t i = 0;
  for (auto window = std::next(windows.begin(), static_cast<std::ptrdiff_t>(before));
       window != windows.end() && text != texts.end(); ++window, ++text, ++i) {
    const float y = RowY(i);
    const float alpha = litRow < 0 ? 0.5f : static_cast<int>(i) == litRow ? 1.0f : 0.3f;
    if (static_cast<int>(i) == litRow) PointAt(x, y);
    // Each row but the first drops in from the place of the row above it. With baseDelay 8 and
    // delayStep 1, row 3 starts after 11 and moves from y 194 to 210.
    MoveRow(*window, *text, x, i > 0 ? y - RowHeight : y, 0.0f, x, y, alpha, 3,
            static_cast<uint16_t>(baseDelay + delayStep * i), 1);
  }
}

// The standing rows fold upwards from the bottom and the new ones unfold after them. Both sets
// share the list for that time; the old rows end at alpha 0, so RemoveFadedRows can take them out.
void TBlackSmithMenu::SwapPlaceRows(const std::string& list, const ItemPage& rows, uint8_t priceMode, float x,
                                    int litRow) {
  TWindowList& windows = *interfaceManager->GetWindowList(list);
  TTextList& texts = *interfaceManager->GetTextList(list);
  const size_t standing = windows.size();
  auto text = texts.begin();
  size_t k = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++k) {
    const float y = k > 0 ? window->y - RowHeight : window->y;
    // With eight rows standing, the last leaves at once and the first after 7. An empty list never
    // reaches this subtraction.
    const uint16_t delay = static_cast<uint16_t>(standing - 1 - k);
    MoveRow(*window, *text, window->x, window->y, window->alpha, window->x, y, 0.0f, 2, delay, 1);
  }
  // A lit page's rows each wait for the row before them and one frame more.
  const bool lit = litRow >= 0;
  // Eight standing rows give the new ones a base delay of 8, or 9 for a lit page, whose rows then
  // start at 9, 11, 13 and so on. This has to follow the loop, which would otherwise fade the new
  // rows as well.
  SlideRowsIn(list, rows, priceMode, static_cast<uint16_t>(standing + (lit ? 1 : 0)), x, litRow, lit ? 2 : 1);
}

// Up brings the row above the page in at the top and lets the ninth go at
// the bottom; down the mirror. With a lit row the entering row is lit and
// the one that was lit dims.
void TBlackSmithMenu::ScrollRows(const std::string& list, const ItemPage& rows, uint8_t priceMode, bool up,
                                 bool lit, uint16_t moveMode, float x, float leaveAlpha) {
  // The page is rebuilt from rows, which should span both the old and the new view: nine items,
  // with the entering one at index 0 going up or index 8 going down.
  EmptyRows(list);
  AppendRows(list, rows, priceMode);
  const float rest = lit ? 0.3f : 0.5f;
  // The chosen line keeps its place on the screen while the items pass under it. Going up, the
  // item lit before was at the top and is now index 1; going down, it was the eighth and is still
  // index 7.
  const size_t entering = up ? 0 : 8, leaving = up ? 8 : 0, dimming = up ? 1 : 7;
  TWindowList& windows = *interfaceManager->GetWindowList(list);
  TTextList& texts = *interfaceManager->GetTextList(list);
  auto text = texts.begin();
  size_t i = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++i) {
    float from = rest, to = rest;
    if (i == entering) {
      from = 0.0f;
      to = lit ? 1.0f : rest;
    } else if (i == leaving) {
      to = leaveAlpha;
    } else if (lit && i == dimming) {
      from = 1.0f;
    }
    const float y = RowY(i);
    // Going up, index 0 moves from y 146 to 162 and index 8 from 274 to 290. Going down, index 0
    // moves from 162 to 146 and index 8 from 290 to 274.
    MoveRow(*window, *text, x, up ? y - RowHeight : y, from, x, up ? y : y - RowHeight, to, 3, 0, moveMode);
  }
}

// Returns true only when the page scrolled. A plain step changes row and still returns false, so a
// caller that needs to know has to look at row itself. A null top stands for a list that does not
// scroll.
bool TBlackSmithMenu::StepRowCursor(const std::string& rows, Lister lister, uint8_t priceMode, uint32_t* top,
                                    float x, uint16_t& row, uint16_t place, uint16_t scrollMode, float leaveAlpha) {
  if (!NoPress()) return false;
  const size_t lines = interfaceManager->GetTextList(rows)->size();
  // Two limits apply: the rows that exist and the eight that the page shows. A ninth text in the
  // list can therefore never be chosen.
  if (Steps(2) && row + 1u < lines && row < 7) {
    PlaySe(4);
    ++row;
  } else if (Steps(1) && row > 0) {
    PlaySe(4);
    --row;
  } else if (top == nullptr) {
    return false;
  } else if (Steps(1) && row == 0 && *top > 0) {
    PlaySe(4);
    --*top;
    (this->*lister)(page, place, *top, 9);
    ScrollRows(rows, page, priceMode, true, true, scrollMode, x, leaveAlpha);
    // Stepping back leaves at least the item that was last on the page below it, so the down arrow
    // needs no count.
    SetMarkerAlpha(TInterfaceManager::DownArrow, 1.0f);
    SetMarkerAlpha(TInterfaceManager::UpArrow, *top > 0 ? 1.0f : 0.0f);
    return true;
  } else if (Steps(2) && row == 7) {
    // Only a ninth item past the page scrolls it on.
    (this->*lister)(probe, place, *top, 9);
    // The look ahead goes into probe, so when there is nothing further down, page and top are
    // still as they were.
    if (probe.size() <= 8) return false;
    PlaySe(4);
    ++*top;
    // probe was listed from the old top, so it holds the leaving item at index 0 and the entering
    // one at index 8, as ScrollRows expects. Only afterwards is page listed from the new top.
    ScrollRows(rows, probe, priceMode, false, true, scrollMode, x, leaveAlpha);
    SetMarkerAlpha(TInterfaceManager::UpArrow, 1.0f);
    (this->*lister)(page, place, *top, 9);
    // The ninth item asked for is never shown as a row at rest; its presence tells that the list
    // goes on.
    SetMarkerAlpha(TInterfaceManager::DownArrow, page.size() > 8 ? 1.0f : 0.0f);
    return true;
  }
  return false;
}

// Sets the alphas at once instead of queuing moves. lit carries the serial of the item in the
// panel from call to call, so the panel is rebuilt, and true returned, only when another item
// comes under the cursor. A litRow past the end dims all rows and changes nothing else.
bool TBlackSmithMenu::HighlightRows(const std::string& list, uint16_t litRow, uint32_t& lit, uint16_t panelPage) {
  TWindowList& windows = *interfaceManager->GetWindowList(list);
  TTextList& texts = *interfaceManager->GetTextList(list);
  auto text = texts.begin();
  size_t row = 0;
  bool changed = false;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++row) {
    if (row != litRow) {
      window->alpha = text->alpha = 0.3f;
      continue;
    }
    window->alpha = text->alpha = 1.0f;
    PointAt(window->x, window->y);
    if (window->extra != lit) {
      lit = window->extra;
      interfaceManager->GetTextList("exp")->clear();
      MakeItemDetail("exp", lit, panelPage, 0, true, 0, 0, false);
      changed = true;
    }
  }
  return changed;
}

// The serviced item (at the cursor) slides out to the left while the rows
// below close up, or, on a scrolled page that would be left with fewer than
// 8 rows, the rows above move down and the item above the page comes in.
void TBlackSmithMenu::SlideOutServicedRow(const std::string& list, Lister lister, uint16_t place, uint16_t row,
                                          uint32_t* top, uint8_t priceMode, float x) {
  EmptyRows(list);
  const uint32_t first = top != nullptr ? *top : 0;
  (this->*lister)(page, place, first, 9);
  // Exactly eight items from top means that none waits below, and seven would remain. With top 3
  // and eight items listed, top becomes 2, nine are listed, and the serviced item moves from index
  // row to row + 1.
  const bool stepBack = page.size() == 8 && top != nullptr && *top > 0;
  if (stepBack) {
    --*top;
    (this->*lister)(page, place, *top, 9);
  }
  AppendRows(list, page, priceMode);
  const size_t serviced = stepBack ? row + 1u : row;
  TWindowList& windows = *interfaceManager->GetWindowList(list);
  TTextList& texts = *interfaceManager->GetTextList(list);
  auto text = texts.begin();
  size_t i = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++i) {
    // After a step back the extra item at index 0 starts above the page at y 146, which leaves the
    // others where they stood before.
    const float y = stepBack ? RowY(i) - RowHeight : RowY(i);
    if (i == serviced) {
      // The alpha target lies below 0, so the row is out of sight before its slide ends and counts
      // as faded afterwards.
      MoveRow(*window, *text, x, y, 1.0f, x - 24.0f, y, -0.5f, 15, 0, 1);
    } else if (i > serviced && !stepBack) {
      // The rows close up after 15, when the slide is over. Index 8 was below the page and unseen,
      // so it fades in from 0 while moving from y 290 to 274.
      MoveRow(*window, *text, x, y, i == 8 ? 0.0f : 0.3f, x, y - RowHeight, 0.3f, 2, 15, 1);
    } else if (i < serviced && stepBack) {
      MoveRow(*window, *text, x, y, i == 0 ? 0.0f : 0.3f, x, y + RowHeight, 0.3f, 2, 15, 1);
    } else {
      // Rows that keep their place get a move with equal ends, because they too were newly made by
      // AppendRows.
      MoveRow(*window, *text, x, y, 0.3f, x, y, 0.3f, 2, 15, 1);
    }
  }
}

// The serviced row is gone: its window and text.
bool TBlackSmithMenu::RemoveRowOf(const std::string& list, uint32_t serial) {
  TWindowList& windows = *interfaceManager->GetWindowList(list);
  TTextList& texts = *interfaceManager->GetTextList(list);
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    if (window->extra != serial) continue;
    // Both iterators are invalid once erased, so the function returns without advancing them.
    windows.erase(window);
    texts.erase(text);
    return true;
  }
  return false;
}

// Returns 0 when the row does not exist; without that test the iterator would run past the end of
// the list.
uint32_t TBlackSmithMenu::RowSerial(const std::string& list, size_t row) const {
  TWindowList& windows = *interfaceManager->GetWindowList(list);
  if (row >= windows.size()) return 0;
  return std::next(windows.begin(), static_cast<std::ptrdiff_t>(row))->extra;
}

// ---- the row choice of a list --------------------------------------------------------

void TBlackSmithMenu::ShowDetailArrows(float leftX, float rightX, float placeAlpha, uint16_t delay,
                                       uint16_t moveMode) {
  // The same two markers serve the header and the panel. They first fade out at y 104, then a
  // single step at delay puts them unseen at y 392, and the fade there begins one later. The delay
  // should leave the first fade its 3 steps. Left stays hidden because the panel opens on page 0.
  const auto d = static_cast<uint16_t>(delay + 1);
  MoveMarker(TInterfaceManager::LeftArrow, 64, 392, 0, 64, 392, 0, 1, delay, moveMode);
  MoveMarker(TInterfaceManager::RightArrow, 560, 392, 0, 560, 392, 0, 1, delay, moveMode);
  MoveMarker(TInterfaceManager::LeftArrow, 64, 392, 0, 64, 392, 0, 3, d, moveMode);
  MoveMarker(TInterfaceManager::RightArrow, 560, 392, 0, 560, 392, 1.0f, 3, d, moveMode);
  MoveMarker(TInterfaceManager::LeftArrow, leftX, 104, placeAlpha, leftX, 104, 0, 3, 0, moveMode);
  MoveMarker(TInterfaceManager::RightArrow, rightX, 104, placeAlpha, rightX, 104, 0, 3, 0, moveMode);
}

void TBlackSmithMenu::ShowPlaceArrows(bool fadeFromCurrent, float leftX, float rightX, float placeAlpha,
                                      uint16_t delay, uint16_t moveMode) {
  // Either panel arrow may be hidden already, depending on the page. Reading the present opacity
  // avoids a flash of one that was off; without fadeFromCurrent both are simply held at 0.
  const float left = fadeFromCurrent ? interfaceManager->arrowMarkers[TInterfaceManager::LeftArrow].opacity : 0.0f;
  const float right = fadeFromCurrent ? interfaceManager->arrowMarkers[TInterfaceManager::RightArrow].opacity : 0.0f;
  const auto d = static_cast<uint16_t>(delay + 1);
  MoveMarker(TInterfaceManager::LeftArrow, leftX, 104, 0, leftX, 104, 0, 1, delay, moveMode);
  MoveMarker(TInterfaceManager::RightArrow, rightX, 104, 0, rightX, 104, 0, 1, delay, moveMode);
  MoveMarker(TInterfaceManager::LeftArrow, leftX, 104, 0, leftX, 104, placeAlpha, 3, d, moveMode);
  MoveMarker(TInterfaceManager::RightArrow, rightX, 104, 0, rightX, 104, placeAlpha, 3, d, moveMode);
  MoveMarker(TInterfaceManager::LeftArrow, 64, 392, left, 64, 392, 0, 3, 0, moveMode);
  MoveMarker(TInterfaceManager::RightArrow, 560, 392, right, 560, 392, 0, 3, 0, moveMode);
}

// Also makes the first row's item the current one by setting itemSerial. With an empty list,
// itemSerial and the cursor keep their old values.
void TBlackSmithMenu::LightFirstRow(const std::string& rows) {
  TWindowList& windows = *interfaceManager->GetWindowList(rows);
  TTextList& texts = *interfaceManager->GetTextList(rows);
  auto text = texts.begin();
  bool first = true;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    if (first) {
      itemSerial = window->extra;
      PointAt(window->x, window->y);
    }
    MoveWindow(*window, window->x, window->y, first ? 1.0f : 0.3f, 3, 0);
    MoveText(*text, text->x, text->y, first ? 1.0f : 0.3f, 3, 0);
    first = false;
  }
}

// Meant to be called repeatedly while its state lasts. The first call finds no moves pending and
// queues them; later calls step them, and the state changes when StepMoves reports true. Moves
// left over from before would be taken for its own and the setup put off until they end.
void TBlackSmithMenu::EnterRowChoice(const std::string& rows, State next) {
  if (MovesPending()) {
    if (StepMoves()) {
      cursor = 0;
      expPage = 0;
      state = next;
    }
    return;
  }
  ClearMessage();
  ShowDetailArrows();
  // Has to come before MakeItemDetail, which uses the itemSerial set here.
  LightFirstRow(rows);
  MakeItemDetail("exp", itemSerial, 0, 0, true, 0, 0, true);
}

// Works in the same two phases as EnterRowChoice. The cursor is put back on the header's middle
// group (x 334 is slot 6) on every call, during the fade too.
void TBlackSmithMenu::LeaveRowChoice(const std::string& rows, State back, bool fadeArrows) {
  PointAt(334, 106);
  if (MovesPending()) {
    if (StepMoves()) {
      cursor = 0;
      state = back;
    }
    return;
  }
  ShowPlaceArrows(fadeArrows);
  TWindowList& windows = *interfaceManager->GetWindowList(rows);
  TTextList& texts = *interfaceManager->GetTextList(rows);
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    // 0.5 is the alpha that SlideRowsIn gives to a page without a chosen row.
    MoveWindow(*window, window->x, window->y, 0.5f, 3, 0);
    MoveText(*text, text->x, text->y, 0.5f, 3, 0);
  }
  interfaceManager->GetTextList("exp")->clear();
}

void TBlackSmithMenu::SayShortOfMoney() const {
  Say("ベルが足りないようだねぇ。");
  GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TWaitCommand(4u, uint16_t{6})));
  ClearMessage();
}

// Keeps the panel on the page being read, expPage, instead of going back to the first.
void TBlackSmithMenu::RefuseForMoney(uint16_t panelDelay, uint32_t compareSerial) {
  SayShortOfMoney();
  MakeItemDetail("exp", itemSerial, expPage, 0, true, panelDelay, compareSerial, true);
}

// ---- a question's answers ------------------------------------------------------------

TBlackSmithMenu::Answer TBlackSmithMenu::ReadYesLine(State noLine) {
  if (DownPressed()) {
    PlaySe(4);
    state = noLine;
  } else if (ConfirmAlone()) {
    PlaySe(2);
    return Answer::Decide;
  } else if (CancelAlone()) {
    PlaySe(3);
    return Answer::Cancel;
  }
  return Answer::None;
}

// Any button press on this line ends the question with Cancel, confirm included, because
// confirming "no" is a refusal. Only the sound tells them apart.
TBlackSmithMenu::Answer TBlackSmithMenu::ReadNoLine(State yesLine, bool pairSound) {
  if (NoPress() && Steps(1)) {
    PlaySe(4);
    state = yesLine;
    return Answer::None;
  }
  if (NoPress()) return Answer::None;
  // pairSound chooses which test earns sound 2: two buttons pressed together, or confirm. Any
  // other press plays 3.
  PlaySe((pairSound ? TwoButtonsPressed() : ConfirmPressed()) ? 2 : 3);
  return Answer::Cancel;
}
