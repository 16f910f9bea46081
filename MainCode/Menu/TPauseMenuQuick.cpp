// The quick status view of F2: the class header and page 0 stand at once over
// the darkened field, without cursor, arrows or play time, until cancel or a
// new press of F2.
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Input/MenuInput.h"
#include "Menu/TPauseMenu.h"
#include "Menu/TPauseMenuPage.h"
#include "Sound/TSoundManager.h"

namespace {

constexpr int QuickViewKey = 0x71;  // F2
constexpr float QuickViewFade = 0.5f;

void PlaySe(uint32_t id) { GetSoundManager()->PlaySe(id, 0, false, true); }

}  // namespace

void TPauseMenu::QuickStatusOpen() {
  PlaySe(2);
  ui->fadeLevel = QuickViewFade;
  pause_page::MakeHeader();
  slides.windowMoves.push_back(WindowMove().SetOffset(&ui->GetWindowList("status")->front(), -32.0f, 0.0f, 1.0f, 1, 0, 1));
  slides.textMoves.push_back(TextMove().SetOffset(&ui->GetTextList("status")->front(), -32.0f, 0.0f, 1.0f, 1, 0, 1));
  MakeStatusBasicPage();
  pause_page::SlidePageIn(*this, 0, 32.0f, 1, 0);
  // One-step moves land in this call: the view stands whole from the first
  // frame, and no window sounds.
  StepMoves();
  state = &TPauseMenu::QuickStatusLoop;
}

void TPauseMenu::QuickStatusLoop() {
  if (CancelPressed(tracker) || SharedInput->GetKeyTrigger(QuickViewKey, true)) {
    PlaySe(3);
    state = &TPauseMenu::QuickStatusClose;
  }
}

void TPauseMenu::QuickStatusClose() {
  ui->fadeLevel = 0.0f;
  Finish(true);
}
