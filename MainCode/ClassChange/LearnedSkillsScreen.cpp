// The learned skills and magic: the carousel of the two categories, the list
// of a category's learned items and the detail view with its row cursor.
#include "ClassChange/LearnedSkillsScreen.h"

#include <iterator>

#include "ClassChange/SkillCarousel.h"
#include "Event/TEventCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Input/TButtonTracker.h"

namespace {

using namespace skill_carousel;

constexpr float RowX = 230.0f;
constexpr float FirstRowY = 162.0f;
constexpr float RowHeight = 16.0f;
constexpr uint16_t PageRows = TBarnMenu::PageRows;
// One entry more than is shown at rest: its presence lights the down arrow and allows a scroll
// down.
constexpr uint16_t PageEntries = PageRows + 1;
// While the carousel is in use every row rests at this alpha; the detail view uses 1.0 for the
// cursor's row and 0.3 for the others.
constexpr float ListAlpha = 0.5f;

float RowY(size_t row) { return FirstRowY + RowHeight * static_cast<float>(row); }

// The page of learned items, kept so that an idle frame makes nothing.
TBarnMenu::Page& Page() {
  static TBarnMenu::Page page = [] {
    TBarnMenu::Page made;
    made.reserve(PageEntries);
    return made;
  }();
  return page;
}

// The learned items of the kind, `first` passed over, at most `take`.
TBarnMenu::Page& Collect(TBarnMenu& menu, uint32_t kind, uint32_t first, uint16_t take) {
  menu.CollectPage(Page(), kind, TBarnMenu::StorageSide, first, take, false, 0);
  return Page();
}

// A reference, so the scrolls write through it. Each category has its own slot, which keeps its
// place in the list when the carousel turns away and back.
uint32_t& FirstShown(TBarnMenu& menu, uint32_t kind) { return menu.storageScroll[kind == KindOf(0) ? 0 : 1]; }

// The item's row appended, its window and line put at (RowX, y0) with alpha0
// and sliding to (RowX, y1) with alpha1.
void AddSlidingRow(TBarnMenu& menu, const TItem* item, float y0, float alpha0, float y1, float alpha1, uint16_t steps,
                   uint16_t delay, uint16_t mode) {
  menu.AddItemRow("item", "item", item);
  menu.SlideFrom(menu.Windows("item").back(), RowX, y0, alpha0, RowX, y1, alpha1, steps, delay, mode);
  menu.SlideFrom(menu.Texts("item").back(), RowX, y0, alpha0, RowX, y1, alpha1, steps, delay, mode);
}

// The first 8 entries of the category's page drop into place after the base
// delay, one frame apart; answers the page's size (up to 9).
size_t BuildPage(TBarnMenu& menu, uint32_t kind, uint16_t baseDelay) {
  const TBarnMenu::Page& page = Collect(menu, kind, FirstShown(menu, kind), PageEntries);
  for (size_t r = 0; r < page.size() && r < PageRows; ++r) {
    const float y0 = r == 0 ? FirstRowY : RowY(r) - RowHeight;
    AddSlidingRow(menu, page[r], y0, 0.0f, RowY(r), ListAlpha, 3, static_cast<uint16_t>(baseDelay + r), 1);
  }
  return page.size();
}

struct RowAlphas {
  float from, to;
};

// Every row removed, then the page's rows built, row k sliding by 16 pixels
// from y0 + 16k to y1 + 16k in 3 even steps.
void RebuildRows(TBarnMenu& menu, const TBarnMenu::Page& page, float y0, float y1,
                 RowAlphas (*alphasOf)(size_t row)) {
  menu.Windows("item").clear();
  menu.Texts("item").clear();
  for (size_t k = 0; k < page.size(); ++k) {
    const RowAlphas alphas = alphasOf(k);
    const float offset = RowHeight * static_cast<float>(k);
    AddSlidingRow(menu, page[k], y0 + offset, alphas.from, y1 + offset, alphas.to, 3, 0, 0);
  }
}

void SetArrows(TBarnMenu& menu, bool up, bool down) {
  menu.Marker(TInterfaceManager::UpArrow).opacity = up ? 1.0f : 0.0f;
  menu.Marker(TInterfaceManager::DownArrow).opacity = down ? 1.0f : 0.0f;
}

// Walks windows and lines side by side and lets the window's alpha decide for both, so the pairs
// stay matched. A line list that is shorter than the window list is tolerated.
void RemoveFadedRows(TBarnMenu& menu) {
  TWindowList& windows = menu.Windows("item");
  TTextList& texts = menu.Texts("item");
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end();) {
    const bool faded = window->alpha <= 0.0f;
    const bool hasText = text != texts.end();
    if (!faded) {
      ++window;
      if (hasText) ++text;
      continue;
    }
    // Erasing returns the next element, so the loop must not advance on this path.
    window = windows.erase(window);
    if (hasText) text = texts.erase(text);
  }
}

void SlideEntryTo(TBarnMenu& menu, size_t n, float x, float y, float alpha, uint16_t steps, uint16_t delay) {
  TMenuWindow* window = menu.WindowAt("loot", n);
  TMenuText* text = menu.TextAt("loot", n);
  if (window == nullptr || text == nullptr) return;
  menu.SlideFrom(*window, window->x, window->y, window->alpha, x, y, alpha, steps, delay);
  menu.SlideFrom(*text, text->x, text->y, text->alpha, x, y, alpha, steps, delay);
}

// Every row's window and line to its alpha where it stands, in 3 frames.
void FadeRows(TBarnMenu& menu, float litAlpha, float otherAlpha) {
  size_t r = 0;
  for (TMenuWindow& window : menu.Windows("item")) {
    menu.SlideBy(window, 0.0f, 0.0f, r++ == 0 ? litAlpha : otherAlpha, 3, 0);
  }
  r = 0;
  for (TMenuText& text : menu.Texts("item")) menu.SlideBy(text, 0.0f, 0.0f, r++ == 0 ? litAlpha : otherAlpha, 3, 0);
}

void SlideCarouselMarkers(TBarnMenu& menu, float alpha) {
  menu.SlideBy(menu.Marker(TInterfaceManager::LeftArrow), 0.0f, 0.0f, alpha, 3, 0);
  menu.SlideBy(menu.Marker(TInterfaceManager::RightArrow), 0.0f, 0.0f, alpha, 3, 0);
}

// The carousel turned one group: left moves every line one group to the
// right with the current category's lines coming in from A, right the other
// way with them coming in from E.
void Rotate(TBarnMenu& menu, bool left) {
  menu.PlaySe(4);
  TTextList& lines = menu.Texts("select");
  // Chosen before the cursor flips. With two categories the neighbours on both sides are the other
  // one, so the group coming in behind them is the current one again.
  const char* const* glyphs = Glyphs[menu.cursor == 0 ? 0 : 1];
  // Taken once, before the insertions: each glyph goes in ahead of the same element, so the three
  // keep their order.
  const auto at = left ? lines.begin() : lines.end();
  for (int i = 0; i < 3; ++i) lines.emplace(at, glyphs[i], 0.0f, 0.0f, 0.0f, 0.0f, 32.0f, 0);
  menu.cursor = menu.cursor == 0 ? 1 : 0;
  size_t i = 0;
  for (TMenuText& line : lines) {
    // Turning left, the new group is number 0 and moves from A to B, pushing the rest along.
    // Turning right, the old first group moves from B to A and the new last one takes its place in
    // the row.
    const size_t group = i / 3 + (left ? GroupA : GroupB);
    const size_t to = left ? group + 1 : group - 1;
    const Slot& a = Slots[group][i % 3];
    const Slot& b = Slots[to][i % 3];
    menu.SlideFrom(line, a.x, SlotY, a.alpha, b.x, SlotY, b.alpha, 5, 0);
    ++i;
  }
}

// After a category change: the old rows fold up into the first, the new
// category's rows drop in behind them.
void ChangePage(TBarnMenu& menu) {
  const size_t n = menu.Texts("item").size();
  const auto fold = [&](auto& element, size_t r) {
    // The lowest row folds first: of 8 rows, row 7 starts at once and row 0 after 7 frames. With
    // no rows the loops do not run, so n - 1 is never taken from 0.
    menu.SlideBy(element, 0.0f, r == 0 ? 0.0f : -RowHeight, 0.0f, 2, static_cast<uint16_t>(n - 1 - r));
  };
  size_t r = 0;
  for (TMenuWindow& window : menu.Windows("item")) fold(window, r++);
  r = 0;
  for (TMenuText& text : menu.Texts("item")) fold(text, r++);
  const uint32_t kind = KindOf(menu.cursor);
  // The old count serves as the base delay, so the new rows start once the last old row has begun
  // to fold. They are appended behind the old ones, which RemoveFadedRows later takes out.
  const size_t entries = BuildPage(menu, kind, static_cast<uint16_t>(n));
  SetArrows(menu, FirstShown(menu, kind) > 0, entries == PageEntries);
}

// Needs a first entry above 0. The new page is collected before the rebuild because it contains
// the row that comes in at the top.
void ScrollListUp(TBarnMenu& menu, uint32_t kind) {
  menu.PlaySe(4);
  uint32_t& first = FirstShown(menu, kind);
  --first;
  RebuildRows(menu, Collect(menu, kind, first, PageEntries), FirstRowY - RowHeight, FirstRowY,
              [](size_t row) -> RowAlphas {
                if (row == 0) return {0.0f, ListAlpha};
                if (row == PageRows) return {ListAlpha, 0.0f};
                return {ListAlpha, ListAlpha};
              });
  SetArrows(menu, first > 0, true);
}

// `before` is the page shown until now, 9 entries.
void ScrollListDown(TBarnMenu& menu, uint32_t kind, const TBarnMenu::Page& before) {
  menu.PlaySe(4);
  uint32_t& first = FirstShown(menu, kind);
  ++first;
  RebuildRows(menu, before, FirstRowY, FirstRowY - RowHeight, [](size_t row) -> RowAlphas {
    if (row == 0) return {ListAlpha, 0.0f};
    if (row == PageRows) return {0.0f, ListAlpha};
    return {ListAlpha, ListAlpha};
  });
  // The argument before is the shared page itself, so this new collection may come only after the
  // rebuild has used the old entries.
  SetArrows(menu, true, Collect(menu, kind, first, PageEntries).size() > PageRows);
}

void ScrollDetailUp(TBarnMenu& menu, uint32_t kind) {
  menu.PlaySe(4);
  uint32_t& first = FirstShown(menu, kind);
  --first;
  // Collects 8 entries, so no ninth row is built and the alphas need no case for it. The new row 0
  // arrives lit, where the cursor stands.
  RebuildRows(menu, Collect(menu, kind, first, PageRows), FirstRowY - RowHeight, FirstRowY,
              [](size_t row) -> RowAlphas {
                if (row == 0) return {0.0f, 1.0f};
                if (row == 1) return {1.0f, 0.3f};
                return {0.3f, 0.3f};
              });
  SetArrows(menu, first > 0, true);
}

// Row 7 dims while row 8 lights up. Once row 0 has been removed, the lit row is number 7, which is
// still the cursor's.
void ScrollDetailDown(TBarnMenu& menu, uint32_t kind, const TBarnMenu::Page& before) {
  menu.PlaySe(4);
  uint32_t& first = FirstShown(menu, kind);
  ++first;
  RebuildRows(menu, before, FirstRowY, FirstRowY - RowHeight, [](size_t row) -> RowAlphas {
    if (row == 0) return {0.3f, 0.0f};
    if (row == PageRows - 1) return {1.0f, 0.3f};
    if (row == PageRows) return {0.0f, 1.0f};
    return {0.3f, 0.3f};
  });
  SetArrows(menu, true, Collect(menu, kind, first, PageEntries).size() > PageRows);
}

// Sets the alphas directly, so it may run only when no row is sliding. Each line takes its
// window's alpha to keep the pair alike.
void HighlightRows(TBarnMenu& menu) {
  auto text = menu.Texts("item").begin();
  const auto textEnd = menu.Texts("item").end();
  size_t r = 0;
  for (TMenuWindow& window : menu.Windows("item")) {
    const bool lit = r++ == menu.cursor;
    window.alpha = lit ? 1.0f : 0.3f;
    if (text != textEnd) (text++)->alpha = window.alpha;
    if (!lit) continue;
    menu.interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(window.x), static_cast<int32_t>(window.y));
    // The window carries the item's serial. The detail is rebuilt only when that differs from the
    // one shown.
    if (window.extra == menu.selectedSerial) continue;
    menu.selectedSerial = window.extra;
    menu.Texts("exp").clear();
    menu.AddItemDetail("exp", menu.selectedSerial, menu.detailPage, 0, true, 0, false);
  }
}

}  // namespace

// Runs every frame until its slides end: the first idle frame starts them, later ones step them,
// and the last resets the cursor and both scroll places and enters BrowseSkills.
void OpenSkills(TBarnMenu& menu) {
  TWindowList& windows = menu.Windows("select");
  if (windows.empty()) {
    windows.emplace_back("select1", "256x32", 224.0f, 96.0f, 0.0f, 0, TBarnMenu::SpriteMode);
    windows.emplace_back("select2", "256x192", 224.0f, 128.0f, 0.0f, 0, TBarnMenu::SpriteMode);
  }
  TTextList& lines = menu.Texts("select");
  if (lines.empty()) {
    // Category 0 stands in the middle with category 1 on either side. CloseSkills clears the
    // lines, so each visit starts from this order.
    for (size_t category : {1, 0, 1}) {
      for (const char* glyph : Glyphs[category]) lines.emplace_back(glyph, 0.0f, 0.0f, 0.0f, 0.0f, 32.0f, 0);
    }
  }
  if (!menu.IsIdleFrame()) {
    if (!menu.StepSlides()) return;
    menu.cursor = 0;
    menu.storageScroll[0] = 0;
    menu.storageScroll[1] = 0;
    menu.EnterService(&BrowseSkills);
    return;
  }
  menu.SlideEntryBy("loot", 0, -32.0f, 0.0f, 0.0f, 10, 0);
  // The second option becomes the screen's title at (0, 32) while the other two fade out.
  SlideEntryTo(menu, 1, 0.0f, 32.0f, 1.0f, 10, 8);
  menu.SlideEntryBy("loot", 2, -32.0f, 0.0f, 0.0f, 10, 3);
  menu.SlideFrom(windows.front(), 224.0f, 96.0f, 0.0f, 192.0f, 96.0f, 1.0f, 10, 13);
  menu.SlideFrom(windows.back(), 224.0f, 128.0f, 0.0f, 192.0f, 128.0f, 1.0f, 10, 18);
  size_t i = 0;
  for (TMenuText& line : lines) {
    if (i >= 9) break;
    const Slot& slot = Slots[GroupB + i / 3][i % 3];
    menu.SlideFrom(line, slot.x + 32.0f, SlotY, 0.0f, slot.x, SlotY, slot.alpha, 10, 13);
    ++i;
  }
  // The list opens on スキル from its first entry, whatever was shown before.
  menu.storageScroll[0] = 0;
  // The rows begin at frame 28, when the large window has arrived (delay 18 plus 10 steps).
  // BuildPage reads the scroll place, so it must be reset before this.
  const size_t entries = BuildPage(menu, KindOf(0), 28);
  menu.SlideFrom(menu.Marker(TInterfaceManager::LeftArrow), 312.0f, 104.0f, 0.0f, 280.0f, 104.0f, 1.0f, 10, 13);
  menu.SlideFrom(menu.Marker(TInterfaceManager::RightArrow), 376.0f, 104.0f, 0.0f, 344.0f, 104.0f, 1.0f, 10, 13);
  menu.SlideFrom(menu.Marker(TInterfaceManager::UpArrow), 344.0f, 146.0f, 0.0f, 312.0f, 146.0f, 0.0f, 10, 18);
  menu.SlideFrom(menu.Marker(TInterfaceManager::DownArrow), 344.0f, 290.0f, 0.0f, 312.0f, 290.0f,
                 entries > PageRows ? 1.0f : 0.0f, 10, 18);
  menu.interfaceManager->menuCursor.MoveTo(302, 106);
}

// Each idle frame carries out at most one action, sideways turns first. The cursor means the
// category here, not a row.
void BrowseSkills(TBarnMenu& menu) {
  if (!menu.IsIdleFrame()) {
    if (!menu.StepSlides()) return;
    // After a turn or a scroll, what faded out is removed, so the next action finds three groups
    // and matching rows again.
    menu.Texts("select").remove_if([](const TMenuText& line) { return line.alpha <= 0.0f; });
    RemoveFadedRows(menu);
    return;
  }
  const uint32_t kind = KindOf(menu.cursor);
  const uint32_t first = FirstShown(menu, kind);
  bool changed = false;
  if (menu.SidewaysPasses(ButtonLeft)) {
    Rotate(menu, true);
    changed = true;
  } else if (menu.SidewaysPasses(ButtonRight)) {
    Rotate(menu, false);
    changed = true;
  } else if (menu.VerticalPasses(ButtonUp) && first > 0) {
    ScrollListUp(menu, kind);
  } else if (menu.VerticalPasses(ButtonDown) && Collect(menu, kind, first, PageEntries).size() > PageRows) {
    // The test just above filled the shared page with the 9 entries now on show, and that is the
    // page handed over here.
    ScrollListDown(menu, kind, Page());
  } else if (menu.DecidePasses() && !menu.Windows("item").empty()) {
    menu.PlaySe(2);
    // Remembered because the cursor counts rows in the detail view; LeaveSkillDetail finds the
    // category again from this.
    menu.categoryKind = kind;
    menu.EnterService(&EnterSkillDetail);
  } else if (menu.CancelPasses()) {
    menu.PlaySe(3);
    menu.EnterService(&CloseSkills);
  }
  // Comes after Rotate, whose flipped cursor decides which category's rows are built.
  if (changed) ChangePage(menu);
}

void CloseSkills(TBarnMenu& menu) {
  if (!menu.IsIdleFrame()) {
    if (!menu.StepSlides()) return;
    menu.Texts("select").clear();
    menu.Windows("select").clear();
    menu.Texts("item").clear();
    menu.Windows("item").clear();
    // Returns to the top menu on its second option, the one that opened this screen.
    menu.cursor = 1;
    menu.state = &TBarnMenu::SelectTopMenu;
    return;
  }
  TWindowList& windows = menu.Windows("select");
  menu.SlideFrom(windows.front(), 192.0f, 96.0f, 1.0f, 224.0f, 96.0f, 0.0f, 10, 0);
  menu.SlideFrom(windows.back(), 192.0f, 128.0f, 1.0f, 224.0f, 128.0f, 0.0f, 10, 5);
  size_t i = 0;
  for (TMenuText& line : menu.Texts("select")) {
    if (i >= 9) break;
    // The same three groups as in OpenSkills, taken the other way: each glyph leaves its slot and
    // fades out 32 pixels to the right.
    const Slot& slot = Slots[GroupB + i / 3][i % 3];
    menu.SlideFrom(line, slot.x, SlotY, slot.alpha, slot.x + 32.0f, SlotY, 0.0f, 10, 0);
    ++i;
  }
  menu.SlideBy(menu.Marker(TInterfaceManager::LeftArrow), 32.0f, 0.0f, 0.0f, 10, 0);
  menu.SlideBy(menu.Marker(TInterfaceManager::RightArrow), 32.0f, 0.0f, 0.0f, 10, 0);
  menu.SlideBy(menu.Marker(TInterfaceManager::UpArrow), 32.0f, 0.0f, 0.0f, 10, 5);
  menu.SlideBy(menu.Marker(TInterfaceManager::DownArrow), 32.0f, 0.0f, 0.0f, 10, 5);
  menu.SlideListBy("item", 32.0f, 0.0f, 0.0f, 10, 5);
  menu.SlideEntryBy("loot", 0, 32.0f, 0.0f, 0.5f, 10, 15);
  SlideEntryTo(menu, 1, 32.0f, 128.0f, 1.0f, 10, 10);
  menu.SlideEntryBy("loot", 2, 32.0f, 0.0f, 0.5f, 10, 18);
  menu.interfaceManager->menuCursor.MoveTo(32, 128);
}

// Needs at least one row. The cursor is reset only when the fades have ended, and from then on it
// counts rows.
void EnterSkillDetail(TBarnMenu& menu) {
  if (!menu.IsIdleFrame()) {
    if (!menu.StepSlides()) return;
    menu.cursor = 0;
    menu.detailPage = 0;
    menu.EnterService(&BrowseSkillDetail);
    return;
  }
  FadeRows(menu, 1.0f, 0.3f);
  const TMenuWindow& top = menu.Windows("item").front();
  menu.interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(top.x), static_cast<int32_t>(top.y));
  // Selected already here, so the first HighlightRows finds no change and leaves the detail that
  // has just faded in.
  menu.selectedSerial = top.extra;
  GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TClearMessageCommand));
  menu.AddItemDetail("exp", menu.selectedSerial, 0, 0, true, 0, true);
  SlideCarouselMarkers(menu, 0.0f);
}

// Moves the cursor within the page first and scrolls only at its edges. The page is collected anew
// on every idle frame, with one extra entry to show whether a scroll down is possible.
void BrowseSkillDetail(TBarnMenu& menu) {
  if (!menu.IsIdleFrame()) {
    if (menu.StepSlides()) RemoveFadedRows(menu);
    return;
  }
  const uint32_t kind = menu.categoryKind;
  const size_t rows = menu.Texts("item").size();
  const TBarnMenu::Page& page = Collect(menu, kind, FirstShown(menu, kind), PageEntries);
  const bool down = menu.VerticalPasses(ButtonDown);
  const bool up = menu.VerticalPasses(ButtonUp);
  bool scrolled = false;
  if (down && menu.cursor + 1u < rows) {
    menu.PlaySe(4);
    ++menu.cursor;
  } else if (up && menu.cursor > 0) {
    menu.PlaySe(4);
    --menu.cursor;
  } else if (up && menu.cursor == 0 && FirstShown(menu, kind) > 0) {
    ScrollDetailUp(menu, kind);
    scrolled = true;
  } else if (down && menu.cursor == PageRows - 1 && page.size() > PageRows) {
    // Passes on the shared page while it still holds the entries on show.
    ScrollDetailDown(menu, kind, page);
    scrolled = true;
  }
  // The new rows are still sliding with their own alphas, so highlight and cancel wait for the
  // next idle frame.
  if (scrolled) return;
  HighlightRows(menu);
  // Idle is asked again because HighlightRows has run since the first test.
  if (menu.IsIdleFrame() && menu.CancelPasses()) {
    menu.PlaySe(3);
    menu.EnterService(&LeaveSkillDetail);
  }
}

void LeaveSkillDetail(TBarnMenu& menu) {
  if (!menu.IsIdleFrame()) {
    if (!menu.StepSlides()) return;
    // The cursor held a row number until now; this turns it back into the category that was open.
    menu.cursor = menu.categoryKind == KindOf(0) ? 0 : 1;
    menu.detailPage = 0;
    menu.EnterService(&BrowseSkills);
    return;
  }
  // All rows go to the same alpha from wherever they stand, the lit one and the dim ones alike.
  for (TMenuWindow& window : menu.Windows("item")) menu.SlideBy(window, 0.0f, 0.0f, ListAlpha, 3, 0);
  for (TMenuText& text : menu.Texts("item")) menu.SlideBy(text, 0.0f, 0.0f, ListAlpha, 3, 0);
  // The lit detail is cleared first, then the same item's detail is added once more to fade out.
  menu.Texts("exp").clear();
  menu.AddItemDetail("exp", menu.selectedSerial, 0, 0, false, 0, true);
  SlideCarouselMarkers(menu, 1.0f);
  menu.interfaceManager->menuCursor.MoveTo(302, 106);
}
