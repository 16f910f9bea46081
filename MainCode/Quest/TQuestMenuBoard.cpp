// The request list: the board's requests as rows with the detail of the one
// under the cursor, scrolling, and the question whether to accept it.
#include <iterator>

#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Input/MenuInput.h"
#include "Input/TButtonTracker.h"
#include "Quest/TQuestManager.h"
#include "Quest/TQuestMenu.h"

namespace {

// RowX and FirstRowY are where row 0 rests. The OpenBoard and ReturnToBoard cursor positions
// follow from them, so they must move together.
constexpr float RowX = 262.0f;
constexpr float FirstRowY = 162.0f;
constexpr float RowHeight = 16.0f;
constexpr size_t LastRow = TQuestMenu::PageRows - 1;
// A page asks for one id more than it shows, to know whether more follow.
constexpr uint16_t PageIds = TQuestMenu::PageRows + 1;

// RowY(0) is 162 and RowY(7), the last visible row, is 274.
float RowY(size_t row) { return FirstRowY + RowHeight * static_cast<float>(row); }

}  // namespace

// An id without a record still gets a row, with a blank name, so that row k keeps matching page[k]
// and the cursor index stays valid.
void TQuestMenu::AddQuestRow(const std::string& textList, uint32_t id) {
  const TQuestRecord* quest = GetQuestManager()->GetQuestRecord(id);
  const std::string text = vornSDK::Common::MakeString("  %s", quest == nullptr ? "" : quest->name.c_str());
  interfaceManager->GetTextList(textList)->emplace_back(text, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, id);
}

// Runs once a frame in two phases. With no slide pending it builds the rows and queues the slides;
// on later frames it only steps them, and the frame that ends the last one hands over to
// SelectQuest.
void TQuestMenu::OpenBoard() {
  TWindowList& frame = Windows("qstwin");
  // The frame window is made just once, because this line runs on each frame of the opening. The
  // slide below needs it for front().
  if (frame.empty()) frame.emplace_back("", "256x192", 256.0f, 128.0f, 0.0f, 0, SpriteMode);
  if (slides.Running()) {
    if (!StepSlides()) return;
    cursor = 0;
    listTop = 0;
    state = &TQuestMenu::SelectQuest;
    return;
  }
  SlideEntryTo(1, 0.0f, 32.0f, 1.0f, 10, 5);
  SlideEntryBy(2, 32.0f, 0.0f, 0.0f, 10, 0);
  SlideFrom(slides, frame.front(), 256.0f, 128.0f, 0.0f, 224.0f, 128.0f, 1.0f, 10, 5);
  GetQuestManager()->GetBoardQuests(page, 0, PageIds);
  TTextList& rows = Texts("qst");
  rows.clear();
  // The ninth id, if there is one, gets no row; it only decides whether the down arrow shows.
  for (size_t i = 0; i < page.size() && i < PageRows; ++i) AddQuestRow("qst", page[i]);
  // 0 stands for no request shown, and CloseBoard tests for it before fading the detail out.
  shownQuest = rows.empty() ? 0 : rows.front().tag;
  size_t i = 0;
  for (TMenuText& row : rows) {
    // Each row but the first starts at the place of the row above and drops into its own, one step
    // later than that row. Row 2 goes from 178 to 194 after a delay of 17.
    const float y0 = i == 0 ? FirstRowY : RowY(i - 1);
    SlideFrom(slides, row, RowX, y0, 0.0f, RowX, RowY(i), i == 0 ? 1.0f : 0.3f, 2, static_cast<uint16_t>(15 + i));
    ++i;
  }
  // The delay grows with the list, so the arrow and the detail come in around the time of the last
  // rows: eight rows give 17.
  const auto arrowDelay = static_cast<uint16_t>(rows.size() + 9);
  SlideFrom(slides, Marker(TInterfaceManager::UpArrow), 344.0f, 146.0f, 0.0f, 344.0f, 146.0f, 0.0f, 10, 0);
  SlideFrom(slides, Marker(TInterfaceManager::DownArrow), 344.0f, 290.0f, 0.0f, 344.0f, 290.0f,
            page.size() == PageIds ? 1.0f : 0.0f, 10, arrowDelay);
  ClearMessage();
  ShowDetail(true, arrowDelay, true);
  interfaceManager->menuCursor.MoveTo(264, 162);
}

// Uses the page as it stands, so the caller decides whether the rows come from before or after the
// scroll. All the ids get a row here, the ninth included, since during a scroll one row enters
// while another leaves.
void TQuestMenu::RebuildRows(float y0, float y1, RowAlphas (*alphasOf)(size_t row)) {
  TTextList& rows = Texts("qst");
  rows.clear();
  for (uint32_t id : page) AddQuestRow("qst", id);
  size_t k = 0;
  for (TMenuText& row : rows) {
    const RowAlphas alphas = alphasOf(k);
    const float offset = RowHeight * static_cast<float>(k++);
    SlideFrom(slides, row, RowX, y0 + offset, alphas.from, RowX, y1 + offset, alphas.to, 3, 0, 0);
  }
}

// SelectQuest has already lowered listTop, so the page read here begins with the entering row.
// That row slides from 146 to 162 while fading in, the former top row dims, and a ninth row fades
// to 0 for SelectQuest to remove.
void TQuestMenu::ScrollUp() {
  GetQuestManager()->GetBoardQuests(page, listTop, PageIds);
  RebuildRows(FirstRowY - RowHeight, FirstRowY, [](size_t row) -> RowAlphas {
    if (row == 0) return {0.0f, 1.0f};
    if (row == 1) return {1.0f, 0.3f};
    if (row == PageRows) return {0.3f, 0.0f};
    return {0.3f, 0.3f};
  });
  Marker(TInterfaceManager::DownArrow).opacity = 1.0f;
  Marker(TInterfaceManager::UpArrow).opacity = listTop > 0 ? 1.0f : 0.0f;
}

// The rows must be rebuilt before the page is read again: the old page holds both the leaving row
// and the entering ninth one. The ninth slides from 290 to 274, the last visible place, while row
// 0 fades out above the list.
void TQuestMenu::ScrollDown() {
  // The rows of the page before the scroll: its first row leaves the view.
  RebuildRows(FirstRowY, FirstRowY - RowHeight, [](size_t row) -> RowAlphas {
    if (row == 0) return {0.3f, 0.0f};
    if (row == LastRow) return {1.0f, 0.3f};
    if (row == PageRows) return {0.0f, 1.0f};
    return {0.3f, 0.3f};
  });
  Marker(TInterfaceManager::UpArrow).opacity = 1.0f;
  // Read again with the raised listTop, here only to learn whether yet another request follows for
  // the down arrow.
  GetQuestManager()->GetBoardQuests(page, listTop, PageIds);
  Marker(TInterfaceManager::DownArrow).opacity = page.size() > PageRows ? 1.0f : 0.0f;
}

// Brightens the cursor's row and dims the others. The detail is rebuilt only when the row's tag
// differs from shownQuest, so an idle frame leaves it alone. With no rows, nothing changes.
void TQuestMenu::HighlightRows() {
  size_t i = 0;
  for (TMenuText& row : Texts("qst")) {
    if (i++ != cursor) {
      row.alpha = 0.3f;
      continue;
    }
    row.alpha = 1.0f;
    interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(row.x), static_cast<int32_t>(row.y));
    if (row.tag == shownQuest) continue;
    shownQuest = row.tag;
    ShowDetail(true, 0, false);
  }
}

void TQuestMenu::SelectQuest() {
  TTextList& rows = Texts("qst");
  if (slides.Running()) {
    // Takes out the row that a scroll faded to 0. After a scroll down this shifts the remaining
    // rows up by one index, so that cursor 7 means the new last row. No input is read until then.
    if (StepSlides()) rows.remove_if([](const TMenuText& row) { return row.alpha <= 0.0f; });
    return;
  }
  // Keeps the page in step with listTop; ScrollDown relies on finding the ids of the old top in
  // it.
  GetQuestManager()->GetBoardQuests(page, listTop, PageIds);
  const TButtonTracker& tracker = Tracker();
  const bool down = FacilityVerticalPasses(tracker, ButtonDown);
  const bool up = FacilityVerticalPasses(tracker, ButtonUp);
  if (down && cursor + 1u < rows.size()) {
    PlaySe(4);
    ++cursor;
  }
  if (up && cursor > 0) {
    PlaySe(4);
    --cursor;
  }
  if (up && cursor == 0 && listTop > 0) {
    PlaySe(4);
    --listTop;
    ScrollUp();
    // Leaves before HighlightRows, because the list may hold a ninth row during the slide and the
    // alphas belong to the slide. The highlight and detail follow once it has ended.
    return;
  }
  // More than eight ids on the page proves that a request lies below the last visible row.
  if (down && cursor == LastRow && page.size() > PageRows) {
    PlaySe(4);
    ++listTop;
    ScrollDown();
    return;
  }
  HighlightRows();
  // HighlightRows has just set shownQuest to the cursor's row, and the answer states act on that
  // id. An empty board asks nothing.
  if (FacilityDecidePasses(tracker) && !rows.empty()) {
    PlaySe(2);
    ClearMessage();
    Texts("exp").clear();
    Say("この依頼を受けますか？");
    Say("    はい");
    Say("    いいえ");
    interfaceManager->menuCursor.MoveTo(120, 384);
    state = &TQuestMenu::WaitAcceptQuestion;
  } else if (FacilityCancelPasses(tracker)) {
    PlaySe(3);
    state = &TQuestMenu::CloseBoard;
  }
}

void TQuestMenu::WaitAcceptQuestion() {
  if (!MessagesPending()) state = &TQuestMenu::AcceptYes;
}

// The answer states swap with each other on up and down. The cursor is placed on each frame, even
// while messages are pending: 384 for yes, 400 for no.
void TQuestMenu::AcceptYes() {
  if (!MessagesPending()) {
    const TButtonTracker& tracker = Tracker();
    if (DirectionPressed(tracker, ButtonDown)) {
      PlaySe(4);
      state = &TQuestMenu::AcceptNo;
    } else if (ConfirmPressed(tracker)) {
      // The class condition is tested before the notice; the request itself is taken only in
      // FinishAccept, after the notice has run.
      if (GetQuestManager()->CheckClass(shownQuest)) {
        PlaySe(2);
        Notify("依頼を受けました。");
        state = &TQuestMenu::FinishAccept;
      } else {
        PlaySe(25);
        Notify("その依頼は受けれません。");
      }
    } else if (CancelPressed(tracker)) {
      PlaySe(3);
      state = &TQuestMenu::ReturnToBoard;
    }
  }
  interfaceManager->menuCursor.MoveTo(120, 384);
}

void TQuestMenu::AcceptNo() {
  if (!MessagesPending()) {
    const TButtonTracker& tracker = Tracker();
    if (DirectionPressed(tracker, ButtonUp)) {
      PlaySe(4);
      state = &TQuestMenu::AcceptYes;
    } else if (ConfirmPressed(tracker)) {
      PlaySe(2);
      state = &TQuestMenu::ReturnToBoard;
    } else if (CancelPressed(tracker)) {
      PlaySe(3);
      state = &TQuestMenu::ReturnToBoard;
    }
  }
  interfaceManager->menuCursor.MoveTo(120, 400);
}

// Lasts a single frame. cursor and listTop are untouched, so the list resumes on the same row, and
// SelectQuest first steps the detail's fade before it reads input.
void TQuestMenu::ReturnToBoard() {
  ClearMessage();
  ShowDetail(true, 3, true);
  interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(RowX), static_cast<int32_t>(RowY(cursor)));
  state = &TQuestMenu::SelectQuest;
}

void TQuestMenu::FinishAccept() {
  interfaceManager->menuCursor.MoveTo(96, 352);
  if (MessagesPending()) return;
  GetQuestManager()->AcceptQuest(shownQuest);
  // Cleared only after AcceptQuest has used it. CloseBoard then skips fading a detail that the
  // question already removed.
  shownQuest = 0;
  EntryText(1).text = "依頼を確認";
  state = &TQuestMenu::CloseBoard;
}

// Works in two phases like OpenBoard, and is entered both on cancel and after an acceptance. It
// needs the frame window that OpenBoard made.
void TQuestMenu::CloseBoard() {
  if (slides.Running()) {
    if (!StepSlides()) return;
    // The rows and the frame are emptied only once their slides have ended. The empty frame list
    // makes OpenBoard create a new window next time.
    Texts("qst").clear();
    Windows("qstwin").clear();
    cursor = 0;
    state = &TQuestMenu::SelectEntry;
    return;
  }
  SlideBy(slides, Windows("qstwin").front(), 32.0f, 0.0f, 0.0f, 10, 0);
  for (TMenuText& row : Texts("qst")) SlideBy(slides, row, 32.0f, 0.0f, 0.0f, 10, 0);
  SlideBy(slides, Marker(TInterfaceManager::UpArrow), 32.0f, 0.0f, 0.0f, 10, 0);
  SlideBy(slides, Marker(TInterfaceManager::DownArrow), 32.0f, 0.0f, 0.0f, 10, 0);
  if (shownQuest != 0) ShowDetail(false, 7, true);
  interfaceManager->menuCursor.MoveTo(32, 96);
  // Undoes OpenBoard's moves: entry 1 returns to its own place and entry 2 comes back by the 32
  // pixels it was pushed aside.
  SlideEntryTo(1, 32.0f, 96.0f, 1.0f, 10, 0);
  SlideEntryBy(2, -32.0f, 0.0f, 0.5f, 10, 5);
}
