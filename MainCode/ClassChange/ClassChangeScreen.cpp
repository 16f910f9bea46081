// The class change's three states: the list slides in beside the top menu,
// the cursor picks a class and decide changes to it, cancel slides it out.
#include "ClassChange/ClassChangeScreen.h"

#include "Common/vornString.h"
#include "Event/TEventCommand.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Field/TFieldManager.h"
#include "Input/TButtonTracker.h"
#include "Quest/TQuestManager.h"
#include "Status/TStatusManager.h"

namespace {

using vornSDK::VTL::smart_ptr;

constexpr float ListX = 224.0f;
constexpr float FirstRowY = 162.0f;
constexpr float RowHeight = 16.0f;
constexpr uint16_t PageRows = TBarnMenu::PageRows;
// One class more than is shown at rest: it tells whether the list goes on, and it is the row that
// slides in or out during a scroll.
constexpr uint16_t PageClasses = PageRows + 1;
// The message lines stand this long before they are cleared.
constexpr uint16_t MessageWait = 30;

// Row 0 stands at 162 and row 7 at 274.
float RowY(size_t row) { return FirstRowY + RowHeight * static_cast<float>(row); }

// The page of open classes, kept so that an idle frame makes nothing.
ClassPage& Page() {
  // All functions here share this one page, and ListOpenClasses refills it in place. A reference
  // to it therefore shows the latest fill, which makes the order of fill and rebuild matter in the
  // scrolls.
  static ClassPage page = [] {
    ClassPage made;
    made.reserve(PageClasses);
    return made;
  }();
  return page;
}

// The three states use this to tell their set-up frame from the frames that only step slides.
// Set-up leaves slides pending, so it does not run again on the next frame.
bool SlidingOrTalking(const TBarnMenu& menu) { return !menu.IsIdleFrame(); }

// The class lines in one sequence: a clear, each line on its own line, the
// wait, a clear.
void Tell(std::initializer_list<std::string> lines) {
  TMessageWindow* window = GetMessageWindow();
  window->AddCommand(smart_ptr<TEventCommand>(new TClearMessageCommand));
  for (const std::string& line : lines) window->AddCommand(smart_ptr<TEventCommand>(new TMessageCommand(line, 1)));
  window->AddCommand(smart_ptr<TEventCommand>(new TWaitCommand(EventChannelDispatch, MessageWait)));
  window->AddCommand(smart_ptr<TEventCommand>(new TClearMessageCommand));
}

// The page's rows appended to "classname" at alpha 0, tagged with their bits.
void AddRows(TBarnMenu& menu, size_t count) {
  // Rows are appended without clearing and start at y 0, so the caller clears when needed and
  // slides them into place. The tag is what HighlightRows later takes as the selected class.
  TTextList& rows = menu.Texts("classname");
  const ClassPage& page = Page();
  for (size_t i = 0; i < page.size() && i < count; ++i) {
    rows.emplace_back(ClassRowText(*page[i]), ListX, 0.0f, 0.0f, 0.0f, 32.0f, page[i]->classBit);
  }
}

struct RowAlphas {
  float from, to;
};

// "classname" rebuilt from the page, row k sliding from y0 + 16k to y1 + 16k.
void RebuildRows(TBarnMenu& menu, float y0, float y1, RowAlphas (*alphasOf)(size_t row)) {
  menu.Texts("classname").clear();
  AddRows(menu, PageClasses);
  size_t k = 0;
  for (TMenuText& row : menu.Texts("classname")) {
    const RowAlphas alphas = alphasOf(k);
    // The index advances only here, after alphasOf has used it. In a scroll up, row 2 has offset
    // 32 and slides from 178 to 194.
    const float offset = RowHeight * static_cast<float>(k++);
    menu.SlideFrom(row, ListX, y0 + offset, alphas.from, ListX, y1 + offset, alphas.to, 3, 0);
  }
}

// Needs classScroll above 0. The page is refilled before the rebuild because the class coming in
// at the top is not in the old one. Row 0 arrives lit under the cursor, row 1 dims, and row 8
// fades out to be removed by SelectClass.
void ScrollUp(TBarnMenu& menu) {
  menu.PlaySe(4);
  --menu.classScroll;
  ListOpenClasses(Page(), menu.classScroll, PageClasses);
  RebuildRows(menu, FirstRowY - RowHeight, FirstRowY, [](size_t row) -> RowAlphas {
    if (row == 0) return {0.0f, 1.0f};
    if (row == 1) return {1.0f, 0.3f};
    if (row == PageRows) return {0.3f, 0.0f};
    return {0.3f, 0.3f};
  });
  // After a step up at least one class lies below the page, so this arrow needs no test.
  menu.Marker(TInterfaceManager::DownArrow).opacity = 1.0f;
  menu.Marker(TInterfaceManager::UpArrow).opacity = menu.classScroll > 0 ? 1.0f : 0.0f;
}

// Needs a page of 9 entries. Row 8 slides from 290 to 274 and lights up while row 0 fades away.
// Once SelectClass has removed row 0, the lit row is number 7, where the cursor already stands.
void ScrollDown(TBarnMenu& menu) {
  menu.PlaySe(4);
  ++menu.classScroll;
  // The rows of the page before the scroll: its first row leaves the view.
  RebuildRows(menu, FirstRowY, FirstRowY - RowHeight, [](size_t row) -> RowAlphas {
    if (row == 0) return {0.3f, 0.0f};
    if (row == PageRows - 1) return {1.0f, 0.3f};
    if (row == PageRows) return {0.0f, 1.0f};
    return {0.3f, 0.3f};
  });
  menu.Marker(TInterfaceManager::UpArrow).opacity = 1.0f;
  // Refilled only after the rows were built from the old page; a ninth entry now means there is
  // more below.
  ListOpenClasses(Page(), menu.classScroll, PageClasses);
  menu.Marker(TInterfaceManager::DownArrow).opacity = Page().size() > PageRows ? 1.0f : 0.0f;
}

// Decide on the class under the cursor.
void ChangeToSelected(TBarnMenu& menu) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  menu.Texts("exp").clear();
  // In the extra class a change is allowed only on floor 0.
  if (hero.IsExtraClass() && *GetFieldManager()->GetFloor() != 0) {
    menu.PlaySe(25);
    Tell({"キャロドの迷宮の途中ではクラスチェンジできません。"});
    return;
  }
  if (menu.selectedClass == hero.GetCurrentClass().classBit) {
    menu.PlaySe(2);
    Tell({"現在のクラスです。"});
    return;
  }
  menu.PlaySe(6);
  menu.itemManager->UnequipAll();
  // Taken before ChangeClass, so the branch below follows the class the hero is leaving.
  const bool extra = hero.IsExtraClass();
  hero.ChangeClass(menu.selectedClass);
  bool cancelled = false;
  if (extra) {
    hero.EnterExtraClass();
  } else {
    GetFieldManager()->UpdateCompanionLevels();
    TQuestManager* quests = GetQuestManager();
    // Only a request that is accepted and not yet cleared is cancelled; 0 means none was accepted.
    if (quests->GetAcceptedQuest() != 0 && !quests->IsCleared()) {
      quests->CancelQuest();
      cancelled = true;
    }
  }
  // Built after ChangeClass, so the current class named here is the new one.
  const std::string changed = vornSDK::Common::MakeString("%sにクラスチェンジしました。", hero.GetCurrentClass().name.c_str());
  if (cancelled) {
    Tell({changed, "現在の装備は全て外されます。", "また、;15受けていた依頼はキャンセルされました。"});
  } else {
    Tell({changed, "現在の装備は全て外されます。"});
  }
}

// Sets the resting alphas directly and puts the menu cursor on the lit row. It must not run while
// rows slide, since it would overwrite their fades.
void HighlightRows(TBarnMenu& menu) {
  size_t i = 0;
  for (TMenuText& row : menu.Texts("classname")) {
    if (i++ != menu.cursor) {
      row.alpha = 0.3f;
      continue;
    }
    row.alpha = 1.0f;
    menu.interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(row.x), static_cast<int32_t>(row.y));
    // The detail is rebuilt only when the class under the cursor differs, so an idle frame leaves
    // it alone.
    if (row.tag == menu.selectedClass) continue;
    menu.selectedClass = row.tag;
    menu.Texts("exp").clear();
    ShowClassDetail(menu, "exp", menu.selectedClass, true, 0, false);
  }
}

// The top menu's three options: the first two aside, the third up as the title.
void SlideTopMenuAside(TBarnMenu& menu) {
  menu.SlideEntryBy("loot", 0, -32.0f, 0.0f, 0.0f, 10, 0);
  menu.SlideEntryBy("loot", 1, -32.0f, 0.0f, 0.0f, 10, 3);
  TMenuWindow* window = menu.WindowAt("loot", 2);
  TMenuText* text = menu.TextAt("loot", 2);
  if (window == nullptr || text == nullptr) return;
  // The window starts from the text's position and alpha, which keeps the two together on the way
  // to (0, 32).
  menu.SlideFrom(*window, text->x, text->y, text->alpha, 0.0f, 32.0f, 1.0f, 10, 8);
  menu.SlideFrom(*text, text->x, text->y, text->alpha, 0.0f, 32.0f, 1.0f, 10, 8);
}

void SlideTopMenuBack(TBarnMenu& menu) {
  menu.SlideEntryBy("loot", 0, 32.0f, 0.0f, 0.5f, 10, 15);
  menu.SlideEntryBy("loot", 1, 32.0f, 0.0f, 0.5f, 10, 18);
  TMenuWindow* window = menu.WindowAt("loot", 2);
  TMenuText* text = menu.TextAt("loot", 2);
  if (window == nullptr || text == nullptr) return;
  menu.SlideFrom(*window, text->x, text->y, text->alpha, 32.0f, 160.0f, 1.0f, 10, 10);
  menu.SlideFrom(*text, text->x, text->y, text->alpha, 32.0f, 160.0f, 1.0f, 10, 10);
}

}  // namespace

// Called every frame until its slides end. The first idle frame places everything and starts the
// slides, later frames step them, and the last resets scroll and cursor and hands over to
// SelectClass.
void OpenClassChange(TBarnMenu& menu) {
  TWindowList& windows = menu.Windows("class");
  // Made only if absent. CloseClassChange slides them back to the right by the same 32, so the
  // relative slides below also fit a later visit.
  if (windows.empty()) {
    windows.emplace_back("select1", "256x32", ListX, 96.0f, 0.0f, 0, TBarnMenu::SpriteMode);
    windows.emplace_back("select2", "256x192", ListX, 128.0f, 0.0f, 0, TBarnMenu::SpriteMode);
  }
  TTextList& title = menu.Texts("class");
  if (title.empty()) title.emplace_back("クラスチェンジ", ListX, 96.0f, 0.0f, 256.0f, 32.0f, 0);
  if (SlidingOrTalking(menu)) {
    if (!menu.StepSlides()) return;
    menu.classScroll = 0;
    menu.cursor = 0;
    menu.EnterService(&SelectClass);
    return;
  }
  SlideTopMenuAside(menu);
  menu.SlideBy(windows.front(), -32.0f, 0.0f, 1.0f, 10, 13);
  menu.SlideBy(title.front(), -32.0f, 0.0f, 1.0f, 10, 13);
  menu.SlideBy(windows.back(), -32.0f, 0.0f, 1.0f, 10, 18);
  ClassPage& page = Page();
  ListOpenClasses(page, 0, PageClasses);
  AddRows(menu, PageRows);
  size_t r = 0;
  for (TMenuText& row : menu.Texts("classname")) {
    const float y0 = r == 0 ? FirstRowY : RowY(r) - RowHeight;
    // Starts at 28, when the larger window's slide ends (delay 18 plus 10 steps), one frame later
    // per row. Row 3 drops from 194 to 210 after 31 frames.
    menu.SlideFrom(row, ListX, y0, 0.0f, ListX, RowY(r), r == 0 ? 1.0f : 0.3f, 3, static_cast<uint16_t>(28 + r));
    ++r;
  }
  // The cursor will start on the first row. With its class already selected, HighlightRows does
  // not rebuild the detail that fades in here.
  if (!page.empty()) menu.selectedClass = page.front()->classBit;
  menu.Texts("exp").clear();
  ShowClassDetail(menu, "exp", menu.selectedClass, true, 25, true);
  menu.SlideFrom(menu.Marker(TInterfaceManager::UpArrow), 344.0f, 146.0f, 0.0f, 312.0f, 146.0f, 0.0f, 10, 18);
  menu.SlideFrom(menu.Marker(TInterfaceManager::DownArrow), 344.0f, 290.0f, 0.0f, 312.0f, 290.0f,
                 page.size() > PageRows ? 1.0f : 0.0f, 10, 18);
  menu.interfaceManager->menuCursor.MoveTo(224, 162);
}

// An idle frame handles one movement, then decide or cancel, then the highlight. The cursor moves
// within the page first, and the list scrolls only at its edges.
void SelectClass(TBarnMenu& menu) {
  TTextList& rows = menu.Texts("classname");
  if (SlidingOrTalking(menu)) {
    // Drops the row that a scroll faded out, which brings the list back to 8 before the cursor is
    // used again.
    if (menu.StepSlides()) rows.remove_if([](const TMenuText& row) { return row.alpha <= 0.0f; });
    return;
  }
  ListOpenClasses(Page(), menu.classScroll, PageClasses);
  const bool down = menu.VerticalPasses(ButtonDown);
  const bool up = menu.VerticalPasses(ButtonUp);
  bool scrolled = false;
  if (down && menu.cursor + 1u < rows.size()) {
    menu.PlaySe(4);
    ++menu.cursor;
  } else if (up && menu.cursor > 0) {
    menu.PlaySe(4);
    --menu.cursor;
  } else if (up && menu.cursor == 0 && menu.classScroll > 0) {
    ScrollUp(menu);
    scrolled = true;
  } else if (down && menu.cursor == PageRows - 1 && Page().size() > PageRows) {
    ScrollDown(menu);
    scrolled = true;
  }
  if (menu.DecidePasses()) {
    ChangeToSelected(menu);
  } else if (menu.CancelPasses()) {
    menu.PlaySe(3);
    menu.EnterService(&CloseClassChange);
  }
  // After a scroll the rows are in mid-slide with their own alphas, so highlighting waits until
  // they rest.
  if (!scrolled) HighlightRows(menu);
}

// Set-up mirrors OpenClassChange with the slides reversed; when they end, the rows are cleared and
// the top menu resumes with its third option under the cursor.
void CloseClassChange(TBarnMenu& menu) {
  if (SlidingOrTalking(menu)) {
    if (!menu.StepSlides()) return;
    menu.Texts("classname").clear();
    menu.cursor = 2;
    menu.state = &TBarnMenu::SelectTopMenu;
    return;
  }
  SlideTopMenuBack(menu);
  TWindowList& windows = menu.Windows("class");
  menu.SlideBy(windows.front(), 32.0f, 0.0f, 0.0f, 10, 0);
  for (TMenuText& title : menu.Texts("class")) menu.SlideBy(title, 32.0f, 0.0f, 0.0f, 10, 0);
  menu.SlideBy(windows.back(), 32.0f, 0.0f, 0.0f, 10, 5);
  for (TMenuText& row : menu.Texts("classname")) menu.SlideBy(row, 32.0f, 0.0f, 0.0f, 10, 5);
  menu.SlideBy(menu.Marker(TInterfaceManager::UpArrow), 32.0f, 0.0f, 0.0f, 10, 5);
  menu.SlideBy(menu.Marker(TInterfaceManager::DownArrow), 32.0f, 0.0f, 0.0f, 10, 5);
  menu.interfaceManager->menuCursor.MoveTo(32, 160);
  // ShowClassDetail appends, so the lit lines must go before the same lines are added again to
  // fade out.
  menu.Texts("exp").clear();
  ShowClassDetail(menu, "exp", menu.selectedClass, false, 0, true);
}
