/*
 * Counts updates to drive the logo's alpha and then swaps itself for the title. Update advances
 * the counter, Draw turns it into an alpha through LogoAlpha, and the same counter decides when to
 * hand over.
 */
#include "Screen/TLogoLoop.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "AppFrame/vornLoopHolder.h"
#include "Screen/ScreenFrame.h"
#include "Screen/ScreenParts.h"
#include "Screen/TTitleLoop.h"

using namespace vornSDK::AppFrame;
using vornSDK::DX8::CSprite;

TLogoLoop::TLogoLoop(CGameWnd* mainObject)
    : CGameLoop(40, true), main(mainObject), logo(ScreenSprite("logo.ptx/logo")) {
  SetUpScreenCamera(camera);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TLogoLoop::Update));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TLogoLoop::Draw));
}

float TLogoLoop::LogoAlpha(uint32_t c) {
  const float frame = static_cast<float>(c);
  if (c < 30) return 0.0f;
  // Rises by 0.025 an update over 40 updates: update 50 gives 0.5.
  if (c < 70) return (frame - 30.0f) * 0.025f;
  if (c < 130) return 1.0f;
  if (c < 160) return (160.0f - frame) * 0.025f;
  return 0.0f;
}

uint32_t TLogoLoop::Update() {
  ++frameCounter;
  if (frameCounter <= Frames) return FrameEndPass;
  // The title goes on the stack before this loop asks to be removed.
  main->GetLoopStack().AddLoop(make_smart_ptr(new TTitleLoop(main, true)));
  return FrameSkipDraw | FrameEndPass | FrameRemoveSelf;
}

void TLogoLoop::Draw() {
  if (!BeginScreenFrame()) return;
  CSprite::SetAlpha(logo, AlphaByte(LogoAlpha(frameCounter)));
  logo.DrawRect(0, 0, 640, 480, 0, 0, 512, 512);
  EndScreenFrame();
}
