// The request board's command, its top menu, the accepted request's detail
// and the question whether to cancel it.
#include "Quest/TQuestMenu.h"

#include <algorithm>
#include <iterator>

#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Global/GameState.h"
#include "Input/MenuInput.h"
#include "Input/TButtonTracker.h"
#include "Quest/TQuestManager.h"
#include "Sound/TSoundManager.h"

namespace {

using vornSDK::VTL::smart_ptr;

// Entry 1 shows this while no request is accepted and CheckEntry otherwise; CancelYes writes it
// back after a cancellation.
constexpr const char* ViewEntry = "依頼を見る";
constexpr const char* CheckEntry = "依頼を確認";

struct TopElement {
  const char* size;
  float width;
  float x, y;  // where it is made; it slides 32 pixels left into view
};
constexpr TopElement TopElements[] = {{"160x32", 160.0f, 32.0f, 0.0f},
                                      {"128x32", 128.0f, 64.0f, 96.0f},
                                      {"128x32", 128.0f, 64.0f, 128.0f}};

// The detail panel's five lines: the name, then the description.
constexpr float DetailX = 112.0f;
constexpr float DetailY[] = {354.0f, 379.0f, 395.0f, 411.0f, 427.0f};

// The markers stepped before each state, in this order.
constexpr size_t SteppedMarkers[] = {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow,
                                     TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow};

}  // namespace

TQuestMenu::TQuestMenu() : interfaceManager(GetInterfaceManager()) { page.reserve(PageRows + 1); }

TQuestMenu::~TQuestMenu() { slides.Clear(); }

TButtonTracker& TQuestMenu::Tracker() const { return SharedButtonTracker[0]; }

void TQuestMenu::PlaySe(uint32_t id) const { GetSoundManager()->PlaySe(id, 0, false, true); }

// One call is one frame: the current state function runs once and chooses the next one by setting
// the state pointer, so a new state starts on the following call. Field control stays off until
// CloseMenu sets done.
bool TQuestMenu::Execute() {
  Tracker().Reset();
  if (!done) {
    FieldControlFlag = 0;
    interfaceManager->menuCursor.Update();
    for (size_t marker : SteppedMarkers) Marker(marker).Update();
    (this->*state)();
  }
  if (done) FieldControlFlag = 1;
  return done;
}

// The index must be below the number of windows that OpenMenu made: 0 cannot be selected, 1 and 2
// are the choices.
TMenuWindow& TQuestMenu::EntryWindow(size_t n) const { return *std::next(Windows("loot").begin(), n); }
TMenuText& TQuestMenu::EntryText(size_t n) const { return *std::next(Texts("loot").begin(), n); }

void TQuestMenu::SlideEntryBy(size_t n, float dx, float dy, float alpha, uint16_t steps, uint16_t delay) {
  SlideBy(slides, EntryWindow(n), dx, dy, alpha, steps, delay);
  SlideBy(slides, EntryText(n), dx, dy, alpha, steps, delay);
}

// The text starts from the window's place and alpha, not its own, so both run the same path even
// if they stood apart.
void TQuestMenu::SlideEntryTo(size_t n, float x, float y, float alpha, uint16_t steps, uint16_t delay) {
  TMenuWindow& window = EntryWindow(n);
  SlideFrom(slides, window, window.x, window.y, window.alpha, x, y, alpha, steps, delay);
  SlideFrom(slides, EntryText(n), window.x, window.y, window.alpha, x, y, alpha, steps, delay);
}

bool TQuestMenu::MessagesPending() const { return GetMessageWindow()->HasCommands(); }

void TQuestMenu::ClearMessage() const {
  GetMessageWindow()->AddCommand(smart_ptr<TEventCommand>(new TClearMessageCommand));
}

void TQuestMenu::Say(const char* text) const {
  GetMessageWindow()->AddCommand(smart_ptr<TEventCommand>(new TMessageCommand(text, 1)));
}

void TQuestMenu::Wait() const {
  GetMessageWindow()->AddCommand(smart_ptr<TEventCommand>(new TWaitCommand(EventChannelDispatch, NoticeWait)));
}

void TQuestMenu::Ask(const char* question) const {
  ClearMessage();
  Say(question);
  Say("    はい");
  Say("    いいえ");
}

// The wait sits between the text and the second clear; without it the notice would be wiped as
// soon as it was shown.
void TQuestMenu::Notify(const char* text) const {
  ClearMessage();
  Say(text);
  Wait();
  ClearMessage();
}

// Adds the name and four description lines behind whatever the list holds; an unknown id adds
// nothing and starts no slide. Fading in runs alpha from 0 to 1, fading out from 1 to 0, with the
// position unchanged.
void TQuestMenu::AddQuestDetail(const std::string& textList, uint32_t id, bool fadeIn, uint16_t delay,
                                bool animate) {
  const TQuestRecord* quest = GetQuestManager()->GetQuestRecord(id);
  if (quest == nullptr) return;
  TTextList& lines = *interfaceManager->GetTextList(textList);
  const size_t before = lines.size();
  for (size_t i = 0; i < std::size(DetailY); ++i) {
    const std::string& text = i == 0 ? quest->name : quest->description[i - 1];
    lines.emplace_back(text, 1.0f, 1.0f, 1.0f, 0.0f, static_cast<int32_t>(DetailX), static_cast<int32_t>(DetailY[i]),
                       0);
  }
  if (!animate) {
    for (TMenuText& line : lines) line.alpha = 1.0f;
    return;
  }
  const float from = fadeIn ? 0.0f : 1.0f;
  for (auto line = std::next(lines.begin(), static_cast<std::ptrdiff_t>(before)); line != lines.end(); ++line) {
    SlideFrom(slides, *line, line->x, line->y, from, line->x, line->y, 1.0f - from, 3, delay);
  }
}

void TQuestMenu::ShowDetail(bool fadeIn, uint16_t delay, bool animate) {
  Texts("exp").clear();
  AddQuestDetail("exp", shownQuest, fadeIn, delay, animate);
}

// Called each frame while the menu opens: the first call makes the elements and starts the slides,
// later calls step them, and the last hands over to SelectEntry. Elements still in the lists are
// reused.
void TQuestMenu::OpenMenu() {
  interfaceManager->menuActive = true;
  TWindowList& windows = Windows("loot");
  TTextList& texts = Texts("loot");
  // Both tests are taken before the loop, because the first element added would make the lists
  // non-empty and stop the other two.
  const bool makeWindows = windows.empty(), makeTexts = texts.empty();
  const char* first = GetQuestManager()->GetAcceptedQuest() == 0 ? ViewEntry : CheckEntry;
  const char* labels[] = {"ロアール", first, "取り消す"};
  for (size_t i = 0; i < std::size(TopElements); ++i) {
    const TopElement& e = TopElements[i];
    if (makeWindows) windows.emplace_back("", e.size, e.x, e.y, 0.0f, 0, SpriteMode);
    if (makeTexts) texts.emplace_back(labels[i], e.x, e.y, 0.0f, e.width, 32.0f, 0);
  }
  if (!slides.Running()) {
    interfaceManager->menuCursor.MoveTo(32, 96);
    SlideEntryBy(0, -32.0f, 0.0f, 1.0f, 16, 0);
    SlideEntryBy(1, -32.0f, 0.0f, 1.0f, 10, 0);
    // The second choice stops at half alpha because the cursor starts on the first. Its 3 + 10
    // frames end before the 16 of element 0, which therefore decides when input begins.
    SlideEntryBy(2, -32.0f, 0.0f, 0.5f, 10, 3);
    return;
  }
  if (!StepSlides()) return;
  cursor = 0;
  state = &TQuestMenu::SelectEntry;
}

void TQuestMenu::SelectEntry() {
  const TButtonTracker& tracker = Tracker();
  if (cursor < 1 && FacilityVerticalPasses(tracker, ButtonDown)) {
    PlaySe(4);
    ++cursor;
  }
  if (cursor > 0 && FacilityVerticalPasses(tracker, ButtonUp)) {
    PlaySe(4);
    --cursor;
  }
  // Cancel is tested first and wins when both buttons pass in one frame.
  if (FacilityCancelPasses(tracker)) {
    PlaySe(3);
    state = &TQuestMenu::CloseMenu;
  } else if (FacilityDecidePasses(tracker)) {
    PlaySe(2);
    if (cursor == 1) {
      state = &TQuestMenu::AskCancel;
    } else if (GetQuestManager()->GetAcceptedQuest() != 0) {
      state = &TQuestMenu::ShowAcceptedQuest;
    } else {
      state = &TQuestMenu::OpenBoard;
    }
  }
  // Entry numbers are one above the cursor. The chosen one brightens by 0.05 a frame and the other
  // dims to 0.5, so a full change takes about 10 frames.
  for (size_t entry = 1; entry <= 2; ++entry) {
    TMenuWindow& window = EntryWindow(entry);
    if (entry - 1 == cursor) {
      window.alpha = window.alpha < 1.0f ? std::min(window.alpha + 0.05f, 1.0f) : window.alpha;
      interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(window.x), static_cast<int32_t>(window.y));
    } else {
      window.alpha = window.alpha > 0.5f ? std::max(window.alpha - 0.05f, 0.5f) : window.alpha;
    }
    EntryText(entry).alpha = window.alpha;
  }
}

// Undoes the opening by sliding 32 to the right while fading out; the lists are emptied only after
// the slides finish, since a slide must not outlive its element.
void TQuestMenu::CloseMenu() {
  if (!slides.Running()) {
    SlideEntryBy(0, 32.0f, 0.0f, 0.0f, 16, 0);
    SlideEntryBy(1, 32.0f, 0.0f, 0.0f, 10, 0);
    SlideEntryBy(2, 32.0f, 0.0f, 0.0f, 10, 3);
    return;
  }
  if (!StepSlides()) return;
  interfaceManager->ClearLists();
  interfaceManager->menuActive = false;
  done = true;
  ClearMessage();
  GetMessageWindow()->AddCommand(
      smart_ptr<TEventCommand>(new TMessageWindowFadeCommand(TMessageWindowFadeCommand::WindowAndPlate, 0)));
}

void TQuestMenu::ShowAcceptedQuest() {
  if (!slides.Running()) {
    Texts("exp").clear();
    ClearMessage();
    AddQuestDetail("exp", GetQuestManager()->GetAcceptedQuest(), true, 0, true);
    // An id without a record starts no slide; the code then goes on to the step below instead of
    // waiting.
    if (slides.Running()) return;
  }
  if (StepSlides()) state = &TQuestMenu::SelectEntry;
}

// Nothing is cancelled here: with a request accepted the question opens with yes chosen, otherwise
// a notice is shown.
void TQuestMenu::AskCancel() {
  Texts("exp").clear();
  if (GetQuestManager()->GetAcceptedQuest() != 0) {
    Ask("現在の依頼を取り消しますがよろしいですか？");
    state = &TQuestMenu::CancelYes;
  } else {
    ClearMessage();
    Say("依頼を受けていません。");
    state = &TQuestMenu::WaitNoQuestNotice;
  }
}

// Buttons count only once the queued messages are through, so a press cannot answer a question not
// yet shown. The cursor is placed on every frame either way.
void TQuestMenu::CancelYes() {
  if (!MessagesPending()) {
    const TButtonTracker& tracker = Tracker();
    if (DirectionPressed(tracker, ButtonDown)) {
      PlaySe(4);
      state = &TQuestMenu::CancelNo;
    } else if (ConfirmPressed(tracker)) {
      PlaySe(2);
      GetQuestManager()->CancelQuest();
      Notify("依頼を取り消しました。");
      // OpenMenu sets the label only when it makes the text, so it has to be changed here.
      EntryText(1).text = ViewEntry;
      state = &TQuestMenu::FinishCancel;
    } else if (CancelPressed(tracker)) {
      PlaySe(3);
      state = &TQuestMenu::EndCancelQuestion;
    }
  }
  interfaceManager->menuCursor.MoveTo(120, 384);
}

// Confirm and cancel both lead out with the request untouched; up goes back to yes.
void TQuestMenu::CancelNo() {
  if (!MessagesPending()) {
    const TButtonTracker& tracker = Tracker();
    if (DirectionPressed(tracker, ButtonUp)) {
      PlaySe(4);
      state = &TQuestMenu::CancelYes;
    } else if (ConfirmPressed(tracker)) {
      PlaySe(2);
      state = &TQuestMenu::EndCancelQuestion;
    } else if (CancelPressed(tracker)) {
      PlaySe(3);
      state = &TQuestMenu::EndCancelQuestion;
    }
  }
  interfaceManager->menuCursor.MoveTo(120, 400);
}

void TQuestMenu::EndCancelQuestion() {
  ClearMessage();
  state = &TQuestMenu::SelectEntry;
}

// Waits until the notice and its pause have left the queue before choices are taken again.
void TQuestMenu::FinishCancel() {
  interfaceManager->menuCursor.MoveTo(96, 352);
  if (MessagesPending()) return;
  PlaySe(3);
  state = &TQuestMenu::SelectEntry;
}

void TQuestMenu::WaitNoQuestNotice() {
  if (!MessagesPending()) state = &TQuestMenu::SelectEntry;
}
