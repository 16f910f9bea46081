/*
 * An event command that pushes a new TEnemyBookLoop onto the main window's loop stack, and the
 * function that registers its maker with the event commands.
 */
#include "Screen/TEnemyBookCommand.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "AppFrame/vornLoopHolder.h"
#include "Common/vornException.h"
#include "EventCommand/EnemyBookCommandMaker.h"
#include "Global/GameState.h"
#include "Screen/TEnemyBookLoop.h"

bool TEnemyBookCommand::Execute() {
  if (MainWindow == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  MainWindow->GetLoopStack().PushLoop(vornSDK::AppFrame::make_smart_ptr(new TEnemyBookLoop));
  // Set after the push, so a throw above leaves the command not done.
  done = true;
  return true;
}

void InstallEnemyBookCommand() {
  SetEnemyBookCommandMaker([]() -> TEventCommand* { return new TEnemyBookCommand; });
}
