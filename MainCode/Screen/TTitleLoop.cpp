/*
 * Runs the title screen as a chain of states, with state pointing at the current one. The prologue
 * leads to the menu fade-in and that to the menu; left alone, the menu fades out into the prologue
 * again, while a choice fades out into the opening or the loading loop. A failed load returns to
 * the menu fade-in. The states share frameCounter, which must be 0 when one begins, because each
 * counts it up before use. Draw paints from the alphas and lines the states leave behind.
 */
#include "Screen/TTitleLoop.h"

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
#include "GameData/NewGameReset.h"
#include "GameData/SaveFile.h"
#include "Screen/LoadingLoopMaker.h"
#include "Screen/ScreenFrame.h"
#include "Screen/ScreenParts.h"
#include "Screen/TOpeningLoop.h"
#include "Shop/TShopManager.h"
#include "Sound/TSoundManager.h"
#include "Thread/vornMessageBox.h"

using namespace vornSDK::AppFrame;
using vornSDK::DX8::CSprite;
using vornSDK::DX8::SpriteDefaultKey;

namespace {

constexpr uint32_t HandOver = FrameSkipDraw | FrameEndPass | FrameRemoveSelf;
constexpr uint32_t IdleFrames = 400;
constexpr uint32_t FadeFrames = 120;
constexpr uint32_t SkipFrames = 60;
// 500 frames after the last cue, when its line has risen from 360 to 109.5, just short of the 100
// at which lines are dropped. Reaching it is treated as a skip.
constexpr uint32_t PrologueEnd = 4011;
constexpr const char* TitleMusic = "title.ogg";
constexpr const char* LoadedMap = "hus00f_07_00.bmap";

// Unused places in rows hold 0, which is also a valid row, so count tells how many to read.
struct TPrologueCue {
  uint32_t frame;
  int32_t rows[3];
  uint32_t count;
};
// Lines appended at the frame: rows at y 360, 400, 440.
constexpr TPrologueCue PrologueCues[] = {
    {231, {0, 20}, 2},        {551, {40, 60}, 2},       {871, {80}, 1},   {1031, {100, 120, 140}, 3},
    {1431, {160, 180}, 2},    {1831, {200, 220}, 2},    {2151, {240, 260}, 2}, {2551, {280, 300, 320}, 3},
    {2951, {340}, 1},         {3191, {360}, 1},         {3511, {380}, 1},
};

}  // namespace

TTitleLoop::TTitleLoop(CGameWnd* mainObject, bool withPrologue)
    : CGameLoop(40, true),
      main(mainObject),
      title(ScreenSprite("image00.ptx/title00")),
      subtitle(ScreenSprite("titleSub00.ptx/titleSub00_a")),
      overlay(ScreenSprite("image00.ptx/title01")),
      background(ScreenSprite("image00.ptx/bg00")),
      firstEntry(ScreenSprite("image00.ptx/string02")),
      secondEntry(ScreenSprite("image00.ptx/string02")),
      prologue(ScreenSprite("image00.ptx/text00")),
      version(GameFontId, "Ver1.1", SpriteDefaultKey),
      state(withPrologue ? &TTitleLoop::UpdatePrologue : &TTitleLoop::UpdateMenuFadeIn) {
  lines.reserve(8);
  FieldStopFlag = 0;
  if (ProbeSaveFile()) cursor = 1;
  SetUpScreenCamera(camera);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TTitleLoop::Run));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TTitleLoop::Draw));
  SetMenuAlpha(0.0f);
  SetBackgroundAlpha(0);
  GetSoundManager()->SetSceneBgm(TitleMusic);
}

void TTitleLoop::Enter(Updater next) {
  frameCounter = 0;
  state = next;
}

void TTitleLoop::ReadInput() {
  SharedInput->Update();
  SharedButtonTracker->Update();
}

void TTitleLoop::SetBackgroundAlpha(uint32_t alpha) {
  CSprite::SetAlpha(background, alpha);
  CSprite::SetAlpha(overlay, alpha);
}

void TTitleLoop::SetMenuAlpha(float g) {
  CSprite::SetAlpha(title, AlphaByte(g));
  CSprite::SetAlpha(subtitle, AlphaByte(g));
  // The entry under the cursor reaches 255, the other 128; with g at 0.5 they get 127 and 64.
  CSprite& selected = cursor == 0 ? firstEntry : secondEntry;
  CSprite& other = cursor == 0 ? secondEntry : firstEntry;
  CSprite::SetAlpha(selected, static_cast<uint32_t>(255.0f * g));
  CSprite::SetAlpha(other, static_cast<uint32_t>(128.0f * g));
}

// Derives alpha from y anew on each call. UpdatePrologue relies on that when it multiplies the
// alpha by its skip factor, which would otherwise compound from frame to frame.
void TTitleLoop::MovePrologueLines() {
  auto kept = lines.begin();
  for (TPrologueLine& line : lines) {
    if (line.y <= 100.0f) continue;
    line.y -= 0.5f;
    line.alpha = RisingLineAlpha(line.y);
    *kept++ = line;
  }
  lines.erase(kept, lines.end());
}

uint32_t TTitleLoop::UpdatePrologue() {
  const uint32_t c = ++frameCounter;
  ReadInput();
  // The skip latches: one press is enough, and the count then runs on by itself.
  if (IsSkipPressed()) skip = true;
  if (skip) ++skipFrames;
  if (c <= 60) {
    SetBackgroundAlpha(static_cast<uint32_t>(static_cast<float>(c) / 60.0f * 128.0f));
  } else {
    for (const TPrologueCue& cue : PrologueCues) {
      if (cue.frame != c) continue;
      for (uint32_t i = 0; i < cue.count; ++i) {
        lines.push_back({cue.rows[i], 360.0f + 40.0f * static_cast<float>(i), 0.0f});
      }
    }
    if (c == PrologueEnd) skip = true;
    MovePrologueLines();
  }
  if (skip) {
    // Skip frame 60 gives a factor of 0, so the switch comes on the next one, when the prologue
    // has already vanished.
    if (skipFrames > SkipFrames) {
      lines.clear();
      Enter(&TTitleLoop::UpdateMenuFadeIn);
    } else {
      const float s = static_cast<float>(SkipFrames - skipFrames) / 60.0f;
      SetBackgroundAlpha(static_cast<uint32_t>(s * 128.0f));
      for (TPrologueLine& line : lines) line.alpha *= s;
    }
  }
  return FrameEndPass;
}

uint32_t TTitleLoop::UpdateMenuFadeIn() {
  const uint32_t c = ++frameCounter;
  SetBackgroundAlpha(AlphaByte(static_cast<float>(c) / 120.0f));
  // The menu follows in the second half: frame 90 gives 0.5 with the background at 0.75. The test
  // also keeps the unsigned c - 60 from wrapping.
  SetMenuAlpha(c < 60 ? 0.0f : static_cast<float>(c - 60) / 60.0f);
  if (c >= FadeFrames) Enter(&TTitleLoop::UpdateMenu);
  return FrameEndPass;
}

uint32_t TTitleLoop::UpdateMenu() {
  ++frameCounter;
  ReadInput();
  const TButtonTracker& tracker = *SharedButtonTracker;
  if (cursor == 0 && (tracker.directionBits & ButtonDown) && ProbeSaveFile()) {
    cursor = 1;
    frameCounter = 0;
  }
  if (cursor == 1 && (tracker.directionBits & ButtonUp)) {
    cursor = 0;
    frameCounter = 0;
  }
  if (tracker.IsPressed(0)) {
    // Also keeps the idle check below from replacing the state chosen here, and lets the fade-out
    // count from the start.
    frameCounter = 0;
    if (cursor == 0) {
      state = &TTitleLoop::UpdateNewGame;
    } else if (ProbeSaveFile()) {
      // Probed again, since the file may have gone after the cursor came here; in that case the
      // press only restarts the idle count.
      state = &TTitleLoop::UpdateLoadGame;
    }
  }
  if (frameCounter > IdleFrames) {
    // Cleared for the next prologue: with skip still set and skipFrames left at 61 it would end on
    // its first update.
    skip = false;
    skipFrames = 0;
    Enter(&TTitleLoop::UpdateIdleFadeOut);
  }
  SetMenuAlpha(1.0f);
  return FrameEndPass;
}

// One step of the fade that three states share; true from frame 120 on. The background falls over
// the whole length, while the menu stays full up to frame 60 and then fades, with 0.5 at frame 90.
// The min keeps the unsigned subtraction from wrapping.
bool TTitleLoop::FadeOut() {
  const uint32_t c = ++frameCounter;
  SetBackgroundAlpha(AlphaByte(static_cast<float>(FadeFrames - std::min(c, FadeFrames)) / 120.0f));
  SetMenuAlpha(c < 60 ? 1.0f : static_cast<float>(FadeFrames - std::min(c, FadeFrames)) / 60.0f);
  return c >= FadeFrames;
}

uint32_t TTitleLoop::UpdateIdleFadeOut() {
  if (FadeOut()) Enter(&TTitleLoop::UpdatePrologue);
  return FrameEndPass;
}

uint32_t TTitleLoop::UpdateNewGame() {
  const bool last = FadeOut();
  if (frameCounter == 1) GetSoundManager()->HandOverBgm("");
  if (!last) return FrameEndPass;
  ResetGameData();
  GetShopManager()->RebuildAllStock();
  main->GetLoopStack().AddLoop(make_smart_ptr(new TOpeningLoop(main)));
  return HandOver;
}

uint32_t TTitleLoop::UpdateLoadGame() {
  const bool last = FadeOut();
  if (frameCounter == 1) GetSoundManager()->HandOverBgm("");
  if (!last) return FrameEndPass;
  if (!LoadGame()) {
    // The load checked the file before it changed anything: the game is as
    // it was, and the title stays (the fault is in the log).
    vornSDK::Thread::ShowMessageBox(main->GetHandle(), "Loadに失敗しました", "Tolvek", MB_ICONERROR);
    // The music was handed over on the first frame of the fade, so it is set again here.
    GetSoundManager()->SetSceneBgm(TitleMusic);
    Enter(&TTitleLoop::UpdateMenuFadeIn);
    return FrameEndPass;
  }
  FieldStopFlag = 1;
  GetInterfaceManager()->fadeLevel = 1.0f;
  TEventManager* events = GetEventManager();
  events->AddCommand(TEventCommandPtr(new TPlayMusicCommand("")), true);
  events->AddCommand(TEventCommandPtr(new TChangeSceneCommand(1, LoadedMap, 1)), true);
  events->AddCommand(TEventCommandPtr(new TScreenFadeCommand(1, 0.0f, 0.05f, 0)), true);
  events->AddCommand(TEventCommandPtr(new TSetPauseCommand(0)), true);
  main->GetLoopStack().AddLoop(MakeLoadingLoop(main));
  events->BeginEvent();
  return HandOver;
}

void TTitleLoop::Draw() {
  if (!BeginScreenFrame()) return;
  const float limits[2] = {384.0f, 554.0f};
  for (int axis = 0; axis < 2; ++axis) {
    // Scrolling advances per draw, not per update. The direction is tested along with the limit,
    // so an offset slightly past the end turns the speed once and does not flip it back on the
    // next draw.
    float& speed = backgroundSpeed[axis];
    if (speed > 0.0f && backgroundOffset[axis] >= limits[axis]) {
      speed = -0.2f;
    } else if (speed < 0.0f && backgroundOffset[axis] <= 0.0f) {
      speed = 0.2f;
    }
    backgroundOffset[axis] += speed;
  }
  background.DrawRect(0, 0, 640, 480, backgroundOffset[0], backgroundOffset[1], 640, 480);
  overlay.DrawRect(0, 0, 640, 480, 0, 0, 512, 512);
  title.DrawRect(64, 114, 512, 128, 0, 0, 512, 128);
  subtitle.DrawRect(192, 210, 256, 32, 0, 0, 256, 32);
  firstEntry.DrawRect(269, 338, 128, 32, 5, 0, 128, 32);
  secondEntry.DrawRect(269, 378, 128, 32, 5, 32, 128, 32);
  for (const TPrologueLine& line : lines) {
    CSprite::SetAlpha(prologue, AlphaByte(line.alpha));
    prologue.DrawRect(64, line.y, 512, 20, 0, static_cast<float>(line.row), 512, 20);
  }
  CSprite::SetColor(version, 0xFF000000);
  version.Draw(594, 464, 255, -1, nullptr, true);
  EndScreenFrame();
}
