#include "Screen/TLogoLoop.h"

#include "AppFrame/vornGameLoopStack.h"
#include "Global/PartialNotice.h"
#include "Screen/ScreenFrame.h"

TLogoLoop::TLogoLoop(TMainClass* mainObject) : CGameLoop(40, true), main(mainObject) {
  LogPartialOnce("TLogoLoop", "a black screen without the logo and without the title after it");
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TLogoLoop::Update));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TLogoLoop::Draw));
}

uint32_t TLogoLoop::Update() {
  ++frameCounter;
  return vornSDK::AppFrame::FrameEndPass;
}

void TLogoLoop::Draw() {
  if (BeginScreenFrame()) EndScreenFrame();
}
