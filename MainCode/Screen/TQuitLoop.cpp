/*
 * Fades a question window in, takes an answer and fades it out, steered by fade and open. Update
 * reads the buttons only while open is set and fade has reached 1; an answer against quitting
 * clears open, and fade then counts down until the loop removes itself. Escape is tested before
 * all of that, so it also works during both fades.
 */
#include "Screen/TQuitLoop.h"

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "Global/SharedServices.h"
#include "Screen/ScreenFrame.h"
#include "Screen/ScreenParts.h"
#include "Sound/TSoundManager.h"

using namespace vornSDK::AppFrame;
using vornSDK::DX8::CSprite;
using vornSDK::DX8::CText8;
using vornSDK::DX8::SpriteDefaultKey;

namespace {

// One flag, not a count: set by the constructor and cleared by the destructor, it holds for one
// question at a time.
bool quitLoopOpen = false;
constexpr int EscapeKey = VK_ESCAPE;
constexpr int32_t TextX = 116;
constexpr int32_t TextY[3] = {369, 385, 401};
constexpr const char* Texts[3] = {"終了しますか？", "　　はい", "　　いいえ"};

void PlaySe(uint32_t id) { GetSoundManager()->PlaySe(id, 0, false, true); }

}  // namespace

TQuitLoop::TQuitLoop(CGameWnd* mainObject)
    : CGameLoop(40, true),
      window(ScreenSprite("image01.ptx/window00_480x128")),
      main(mainObject),
      input(*SharedInput),
      texts{CText8(GameFontId, Texts[0], SpriteDefaultKey), CText8(GameFontId, Texts[1], SpriteDefaultKey),
            CText8(GameFontId, Texts[2], SpriteDefaultKey)} {
  // The Escape press that opened the question is not a new press.
  input.SetKeyState(EscapeKey, 0x80);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TQuitLoop::Update));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TQuitLoop::Draw));
  // Starts on the third line, matching the initial choice of 1.
  cursor.MoveFromTo(TextX, TextX, TextY[2], TextY[2]);
  quitLoopOpen = true;
}

TQuitLoop::~TQuitLoop() {
  quitLoopOpen = false;
  if (SharedInput) SharedInput->SuppressInput(5);
}

uint32_t TQuitLoop::Update() {
  input.Update();
  if (input.GetKeyTrigger(EscapeKey, true)) {
    main->Destroy();
    return FrameEndPass;
  }
  if (!open) {
    fade -= 0.1f;
    if (fade <= 0.0f) {
      fade = 0.0f;
      return FrameRemoveSelf;
    }
    return FrameEndPass;
  }
  if (fade < 1.0f) {
    fade += 0.1f;
    // Repeatedly adding 0.1 need not land on exactly 1, and Draw compares with exactly 1, so the
    // value is clamped.
    if (fade >= 1.0f) fade = 1.0f;
    return FrameEndPass;
  }
  WORD pressed = 0;
  input.GetButtonTrigger(&pressed, true);
  // One action per update: up wins over down, down over confirm, confirm over cancel.
  if (pressed & 0x01) {
    if (choice > 0) {
      --choice;
      PlaySe(4);
      cursor.MoveTo(TextX, TextY[1]);
    }
  } else if (pressed & 0x02) {
    if (choice < 1) {
      ++choice;
      PlaySe(4);
      cursor.MoveTo(TextX, TextY[2]);
    }
  } else if (pressed & 0x10) {
    if (choice == 0) {
      main->Destroy();
    } else {
      open = 0;
      PlaySe(2);
    }
  } else if (pressed & 0x20) {
    open = 0;
    PlaySe(3);
  }
  cursor.Update();
  return FrameEndPass;
}

void TQuitLoop::Draw() {
  if (!BeginScreenFrame()) return;
  CSprite::SetAlpha(window, AlphaByte(fade));
  window.Draw(80, 336, static_cast<float>(window.texture.GetWidth()), static_cast<float>(window.texture.GetHeight()));
  // While the window fades in it is drawn without text; on the way out the text fades with it.
  if (open && fade == 1.0f) {
    for (int i = 0; i < 3; ++i) texts[i].Draw(TextX, TextY[i], 255, -1, nullptr, true);
    cursor.Draw();
  } else if (!open) {
    const uint32_t level = AlphaByte(fade);
    for (int i = 0; i < 3; ++i) texts[i].Draw(TextX, TextY[i], level, -1, nullptr, true);
  }
  EndScreenFrame();
}

bool IsQuitLoopOpen() { return quitLoopOpen; }
