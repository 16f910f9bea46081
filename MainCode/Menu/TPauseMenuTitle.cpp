// The return to the title: a question in the message window, answered on
// "いいえ" unless the cursor is moved up; "はい" ends the menu and leaves the
// field for the title with the field still stopped.
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TScriptManager.h"
#include "Event/TWaitCommands.h"
#include "Global/InstalledHook.h"
#include "Interface/TInterfaceManager.h"
#include "Input/MenuInput.h"
#include "Menu/TPauseMenu.h"

namespace {

using vornSDK::VTL::smart_ptr;

constexpr const char* Question[] = {"タイトル画面に戻ります。", "よろしいですか？", "    はい", "    いいえ"};
constexpr int32_t AnswerX = 120, YesY = 400, NoY = 416;
constexpr uint16_t TitleRow = 3;
// The channel the message window's own wait bears.
constexpr uint32_t WaitChannel = 4;

void Queue(TEventCommand* command) { GetMessageWindow()->AddCommand(smart_ptr<TEventCommand>(command)); }

// The window's lines cleared and the window faded out.
void PutQuestionAway() {
  Queue(new TClearMessageCommand);
  Queue(new TMessageWindowFadeCommand(1, 0));
}

}  // namespace

void TPauseMenu::ReturnTitleOpen() {
  if (MovesRunning()) {
    if (StepMoves()) state = &TPauseMenu::ReturnTitleNo;
    return;
  }
  MoveCommandRows(-96.0f, {0.0f, 0.0f, 0.0f, 0.0f}, StaggeredDelays);
  Queue(new TWaitCommand(WaitChannel, 16));
  Queue(new TClearMessageCommand);
  Queue(new TMessageWindowFadeCommand(1, 1));
  for (const char* line : Question) Queue(new TMessageCommand(line, 1));
  ui->menuCursor.MoveTo(AnswerX, NoY);
}

void TPauseMenu::ReturnTitleNo() {
  // Nothing is read before the whole question stands.
  if (GetMessageWindow()->HasCommands()) return;
  if (ConfirmPressed(tracker) || CancelPressed(tracker)) {
    state = &TPauseMenu::ReturnTitleClose;
  } else if (DirectionPressed(tracker, ButtonUp)) {
    state = &TPauseMenu::ReturnTitleYes;
  }
  ui->menuCursor.MoveTo(AnswerX, NoY);
}

void TPauseMenu::ReturnTitleYes() {
  if (ConfirmPressed(tracker)) {
    state = &TPauseMenu::ReturnTitleGo;
  } else if (CancelPressed(tracker)) {
    state = &TPauseMenu::ReturnTitleClose;
  } else if (DirectionPressed(tracker, ButtonDown)) {
    state = &TPauseMenu::ReturnTitleNo;
  }
  ui->menuCursor.MoveTo(AnswerX, YesY);
}

void TPauseMenu::ReturnTitleClose() {
  if (MovesRunning()) {
    if (StepMoves()) {
      cursor = TitleRow;
      state = &TPauseMenu::TopLoop;
    }
    return;
  }
  MoveCommandRows(96.0f, {0.5f, 0.5f, 0.5f, 1.0f}, StaggeredDelays);
  ui->menuCursor.MoveTo(0, 448);
  PutQuestionAway();
}

void TPauseMenu::ReturnTitleGo() {
  if (MovesRunning()) return;
  PutQuestionAway();
  // The field stays stopped: the script holds it until the scene changes.
  Finish(false);
  VORN_HOOK(TScriptManager::GetScript("TitleChange"), "TitleChange")(0, "");
}
