/*
 * Scrolls the prologue and then prepares the first map, in two phases that share the frame
 * counter. UpdateScroll adds strips from the cue table, moves them and ends by setting leaving and
 * zeroing the counter; UpdateLeave then fades everything over 120 frames and hands over. Both move
 * the strips through MoveLines, and Draw shows what is left in lines.
 */
#include "Screen/TOpeningLoop.h"

#include <algorithm>

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "AppFrame/vornLoopHolder.h"
#include "Event/TEventManager.h"
#include "EventCommand/TGameStateCommands.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Screen/LoadingLoopMaker.h"
#include "Screen/ScreenFrame.h"
#include "Screen/ScreenParts.h"
#include "Sound/TSoundManager.h"

using namespace vornSDK::AppFrame;
using vornSDK::DX8::CSprite;

namespace {

constexpr uint32_t FadeInFrames = 60;
constexpr uint32_t CueOffset = 180;
constexpr uint32_t ScrollEnd = 6151;
constexpr uint32_t LeaveFrames = 120;

struct TOpeningCue {
  uint32_t t;
  bool second;  // from text2
  int32_t firstTop;
  uint32_t count;  // strips 20 apart in the image, at y 360, 400, 440 ...
};
constexpr TOpeningCue OpeningCues[] = {
    {51, false, 0, 1},     {151, false, 20, 1},   {351, false, 40, 2},   {651, false, 80, 3},
    {951, false, 140, 1},  {1051, false, 160, 2}, {1451, false, 200, 4}, {1851, false, 280, 1},
    {1951, false, 300, 1}, {2151, false, 320, 5}, {2651, false, 420, 4}, {3051, true, 0, 3},
    {3451, true, 60, 4},   {3851, true, 140, 1},  {4151, true, 160, 1},  {4451, true, 180, 3},
    {4851, true, 240, 1},  {5151, true, 260, 3},  {5551, true, 320, 1},
};

}  // namespace

TOpeningLoop::TOpeningLoop(CGameWnd* mainObject)
    : CGameLoop(40, true),
      main(mainObject),
      background(ScreenSprite("image00.ptx/bg02")),
      text1(ScreenSprite("image00.ptx/text01")),
      text2(ScreenSprite("image00.ptx/text02")) {
  lines.reserve(16);
  FieldStopFlag = 0;
  SetUpScreenCamera(camera);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TOpeningLoop::Run));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TOpeningLoop::Draw));
  CSprite::SetAlpha(background, 0);
  GetSoundManager()->SetSceneBgm("title.ogg");
}

// Moves each strip up half a pixel and packs the survivors to the front in place. A strip is
// dropped on the call after it reaches y 100, so one that starts at 360 lives for 520 moves. Alpha
// is worked out afresh from y each time, so the factor does not build up.
void TOpeningLoop::MoveLines(float factor) {
  auto kept = lines.begin();
  for (TOpeningLine& line : lines) {
    if (line.y <= 100.0f) continue;
    line.y -= 0.5f;
    line.alpha = RisingLineAlpha(line.y) * factor;
    *kept++ = line;
  }
  lines.erase(kept, lines.end());
}

uint32_t TOpeningLoop::UpdateScroll() {
  ++frame;
  if (frame <= FadeInFrames) {
    CSprite::SetAlpha(background, AlphaByte(static_cast<float>(frame) * (1.0f / 60.0f)));
    return FrameEndPass;
  }
  SharedInput->Update();
  SharedButtonTracker->Update();
  const bool skip = IsSkipPressed();
  // Unsigned: for frames 61 to 179 this wraps to a huge number that matches neither a cue nor the
  // end. The first cue, 51, falls on frame 231.
  const uint32_t t = frame - CueOffset;
  for (const TOpeningCue& cue : OpeningCues) {
    if (cue.t != t) continue;
    for (uint32_t i = 0; i < cue.count; ++i) {
      lines.push_back({cue.second ? &text2 : &text1, cue.firstTop + 20 * static_cast<int32_t>(i),
                       360.0f + 40.0f * static_cast<float>(i), 0.0f});
    }
  }
  MoveLines(1.0f);
  if (t == ScrollEnd || skip) {
    // UpdateLeave counts its own frames from 1. Strips still on screen are kept and fade there.
    frame = 0;
    leaving = true;
  }
  return FrameEndPass;
}

uint32_t TOpeningLoop::UpdateLeave() {
  ++frame;
  if (frame == 1) GetSoundManager()->HandOverBgm("");
  // Falls from 1 to 0; frame 30 gives 0.75. The min keeps the unsigned subtraction from wrapping.
  const float k = static_cast<float>(LeaveFrames - std::min(frame, LeaveFrames)) * (1.0f / 120.0f);
  CSprite::SetAlpha(background, AlphaByte(k));
  if (frame < LeaveFrames) {
    MoveLines(k);
    return FrameEndPass;
  }
  FieldStopFlag = 1;
  // Covers the screen fully; the fade command queued below takes the level back to 0.
  GetInterfaceManager()->fadeLevel = 1.0f;
  TEventManager* events = GetEventManager();
  events->AddCommand(TEventCommandPtr(new TChangeSceneCommand(1, FirstMap, 0)), true);
  events->AddCommand(TEventCommandPtr(new TSetPauseCommand(0)), true);
  // No scene of the first map clears the cover yet; without this the new
  // game's town stays black.
  events->AddCommand(TEventCommandPtr(new TScreenFadeCommand(1, 0.0f, 0.05f, 0)), true);
  main->GetLoopStack().AddLoop(MakeLoadingLoop(main));
  events->BeginEvent();
  return FrameSkipDraw | FrameEndPass | FrameRemoveSelf;
}

void TOpeningLoop::Draw() {
  if (!BeginScreenFrame()) return;
  background.Draw(0, 0, 640, 480);
  for (const TOpeningLine& line : lines) {
    // The strips share two sprites, so the alpha has to be set right before each draw.
    CSprite::SetAlpha(*line.sprite, AlphaByte(line.alpha));
    line.sprite->DrawRect(64, line.y, 512, 20, 0, static_cast<float>(line.sourceTop), 512, 20);
  }
  EndScreenFrame();
}
