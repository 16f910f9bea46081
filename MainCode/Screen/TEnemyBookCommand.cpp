#include "Screen/TEnemyBookCommand.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornLoopHolder.h"
#include "Common/vornException.h"
#include "Global/GameState.h"
#include "Screen/TEnemyBookLoop.h"
#include "TMainClass.h"

bool TEnemyBookCommand::Execute() {
  if (MainObject == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  MainObject->GetLoopStack().PushLoop(vornSDK::AppFrame::make_smart_ptr(new TEnemyBookLoop));
  done = true;
  return true;
}
