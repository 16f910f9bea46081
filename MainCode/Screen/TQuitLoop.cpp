#include "Screen/TQuitLoop.h"

#include "AppFrame/vornGameLoopStack.h"
#include "Global/PartialNotice.h"
#include "Global/SharedServices.h"
#include "Screen/ScreenFrame.h"
#include "TMainClass.h"

using namespace vornSDK::AppFrame;

namespace {
bool quitLoopOpen = false;
constexpr int EscapeKey = VK_ESCAPE;
constexpr WORD ConfirmButton = 0x10;
constexpr WORD CancelButton = 0x20;
}  // namespace

TQuitLoop::TQuitLoop(TMainClass* mainObject) : CGameLoop(40, true), main(mainObject), input(*SharedInput) {
  LogPartialOnce("TQuitLoop", "the question is not drawn; Escape or confirm quits, cancel closes");
  // The Escape press that opened the question is not a new press.
  input.SetKeyState(EscapeKey, 0x80);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TQuitLoop::Update));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TQuitLoop::Draw));
  quitLoopOpen = true;
}

TQuitLoop::~TQuitLoop() {
  quitLoopOpen = false;
  if (SharedInput) SharedInput->SuppressInput(5);
}

uint32_t TQuitLoop::Update() {
  input.Update();
  WORD pressed = 0;
  input.GetButtonTrigger(&pressed, true);
  if (input.GetKeyTrigger(EscapeKey, true) || (pressed & ConfirmButton)) {
    main->Destroy();
    return FrameEndPass;
  }
  if (pressed & CancelButton) return FrameRemoveSelf;
  return FrameEndPass;
}

void TQuitLoop::Draw() {
  if (BeginScreenFrame()) EndScreenFrame();
}

bool IsQuitLoopOpen() { return quitLoopOpen; }
