// The request board's menu: a top menu ("ロアール" over "依頼を見る" or
// "依頼を確認", and "取り消す"), the list of the requests on the board with
// the detail of the one under the cursor, the acceptance question and the
// question whether to cancel the accepted request. The event manager's main
// queue runs it once a frame; every screen is a state function. The sliding
// states do their setting-up work on a frame with no slide pending and hand
// over when their slides end; the question states act only once the message
// window's queue has run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Event/TEventCommand.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TMenuSlides.h"

class TButtonTracker;

class TQuestMenu : public TEventCommand {
 public:
  using State = void (TQuestMenu::*)();

  static constexpr uint32_t SpriteMode = 48;
  static constexpr uint16_t PageRows = 8;
  // The message window's wait after a notice, in frames.
  static constexpr uint16_t NoticeWait = 40;

  TQuestMenu();
  ~TQuestMenu() override;

  // One frame; true on the frame the menu ends and gives the field back.
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }

  // Every pending slide one step on; true when none is left.
  bool StepSlides() { return slides.Step(); }
  // The request's name and its four description lines appended to the text
  // list, shown at once or faded in (or out) in place over 3 frames after the
  // delay. An id the request table lacks adds nothing.
  void AddQuestDetail(const std::string& textList, uint32_t id, bool fadeIn, uint16_t delay, bool animate);
  // The request's row ("  " and its name, tagged with its id) at (0, 0).
  void AddQuestRow(const std::string& textList, uint32_t id);

  // ---- the top menu ----
  void OpenMenu();
  void SelectEntry();
  void CloseMenu();
  void ShowAcceptedQuest();
  void AskCancel();
  void CancelYes();
  void CancelNo();
  void EndCancelQuestion();
  void FinishCancel();
  void WaitNoQuestNotice();
  // ---- the request list ----
  void OpenBoard();
  void SelectQuest();
  void WaitAcceptQuestion();
  void AcceptYes();
  void AcceptNo();
  void ReturnToBoard();
  void FinishAccept();
  void CloseBoard();

  State GetState() const { return state; }
  bool SlidesRunning() const { return slides.Running(); }

  uint16_t cursor = 0;
  uint32_t listTop = 0;
  uint32_t shownQuest = 0;

 private:
  TButtonTracker& Tracker() const;
  void PlaySe(uint32_t id) const;
  TWindowList& Windows(const char* list) const { return *interfaceManager->GetWindowList(list); }
  TTextList& Texts(const char* list) const { return *interfaceManager->GetTextList(list); }
  TArrowMarker& Marker(size_t index) const { return interfaceManager->arrowMarkers[index]; }
  // Top-menu element 0 the title, 1 and 2 the entries.
  TMenuWindow& EntryWindow(size_t n) const;
  TMenuText& EntryText(size_t n) const;
  void SlideEntryBy(size_t n, float dx, float dy, float alpha, uint16_t steps, uint16_t delay);
  // The entry's line put on its window, both then sliding to (x, y) at alpha.
  void SlideEntryTo(size_t n, float x, float y, float alpha, uint16_t steps, uint16_t delay);
  bool MessagesPending() const;
  // The message window's commands: a clear, a line, the notice's wait, and
  // a question with its two answers.
  void ClearMessage() const;
  void Say(const char* text) const;
  void Wait() const;
  void Ask(const char* question) const;
  // A notice: clear, the line, the wait, clear.
  void Notify(const char* text) const;
  void ShowDetail(bool fadeIn, uint16_t delay, bool animate);
  // The list's rows built afresh from the page, row k sliding by 16 pixels
  // from y0 + 16k to y1 + 16k with the alphas the scroll gives it.
  struct RowAlphas {
    float from, to;
  };
  void RebuildRows(float y0, float y1, RowAlphas (*alphasOf)(size_t row));
  void ScrollUp();
  void ScrollDown();
  void HighlightRows();

  State state = &TQuestMenu::OpenMenu;
  TInterfaceManager* interfaceManager;
  TMenuSlides slides;
  // The page of board ids, kept so that an idle frame makes nothing.
  std::vector<uint32_t> page;
};
