/*
 * Runs the frame loop of the pause menu and holds what its screens share: the play-time text, the
 * slides of the command rows and the shutdown. Each Execute updates the tracker first and then
 * calls the current state function, which reads that input and may store the next state. The full
 * form also keeps the cursor, the arrow markers and the clock going, while the quick form goes
 * without them. Finish sets done, after which Execute calls no state any more.
 */
#include "Menu/TPauseMenu.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "Global/GameState.h"
#include "Global/PlayClock.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace {

// Room for " 49 日 23 時間 59 分 59 秒" in code page 932 and more.
using PlayTimeBuffer = char[64];

// The text into the buffer; answers its length.
size_t WritePlayTime(PlayTimeBuffer& buffer, uint32_t milliseconds) {
  // Each unit is a running total, cut down by the remainder only when printed: 90061000 ms make
  // 90061 seconds, 1501 minutes, 25 hours and 1 day, shown as 1 day, 1 hour, 1 minute and 1
  // second.
  const uint32_t seconds = milliseconds / 1000;
  const uint32_t minutes = seconds / 60;
  const uint32_t hours = minutes / 60;
  const uint32_t days = hours / 24;
  const int length =
      days == 0 ? std::snprintf(buffer, sizeof buffer, "%2u 時間 %2u 分 %2u 秒", hours, minutes % 60, seconds % 60)
                : std::snprintf(buffer, sizeof buffer, "%3u 日 %2u 時間 %2u 分 %2u 秒", days, hours % 24, minutes % 60,
                                seconds % 60);
  // snprintf answers the length the full text would need, or a negative number on failure, so the
  // result is held between 0 and the 63 characters that fit before the terminator.
  return length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof buffer - 1);
}

}  // namespace

std::string FormatPlayTime(uint32_t milliseconds) {
  PlayTimeBuffer buffer;
  return std::string(buffer, WritePlayTime(buffer, milliseconds));
}

// The tracker is made on the shared device: an empty holder raises
// CNullPointerException "null".
TPauseMenu::TPauseMenu(uint8_t quick)
    : quickFlag(quick),
      tracker(&*SharedInput),
      state(quick != 0 ? &TPauseMenu::QuickStatusOpen : &TPauseMenu::TopOpen),
      ui(GetInterfaceManager()) {
  // The passives are collected once here, so one gained or lost while the menu is open does not
  // change its pages.
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  for (uint32_t id = 1; id <= LastPassiveId; ++id) {
    if (hero.HasPassive(id)) passives.push_back(id);
  }
  passivePageCount = passives.empty() ? 0 : static_cast<uint16_t>(passives.size() / PassivesPerPage + 1);
}

TPauseMenu::~TPauseMenu() {
  slides.Clear();
}

bool TPauseMenu::Execute() {
  tracker.Update();
  if (done) return true;
  if (quickFlag == 0) {
    ui->menuActive = true;
    ui->menuCursor.Update();
    for (TInterfaceManager::Arrow arrow :
         {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow, TInterfaceManager::UpArrow,
          TInterfaceManager::DownArrow}) {
      ui->arrowMarkers[arrow].Update();
    }
    UpdatePlayTime();
  }
  (this->*state)();
  // Read after the state has run, so the frame that calls Finish already reports the end.
  return done;
}

// Moves that arrived stay in their list until the list's last one arrives.
bool TPauseMenu::StepMoves() {
  return slides.Step();
}

void TPauseMenu::UpdatePlayTime() {
  TTextList& texts = *ui->GetTextList("loot");
  // The list is empty until a screen has filled it, and back() needs an element.
  if (texts.empty()) return;
  // Written in place: the box's text keeps its storage from frame to frame.
  PlayTimeBuffer buffer;
  const size_t length = WritePlayTime(buffer, GetPlayClock() - PlayTimeStart + PlayTime);
  texts.back().text.assign(buffer, length);
}

void TPauseMenu::MoveCommandRows(float dx, const float (&toAlpha)[4], const uint16_t (&delay)[4]) {
  auto window = ui->GetWindowList("loot")->begin();
  auto text = ui->GetTextList("loot")->begin();
  const auto windowEnd = ui->GetWindowList("loot")->end();
  const auto textEnd = ui->GetTextList("loot")->end();
  // Stops at the shorter of the two lists, so a list that is not filled yet moves nothing. With
  // StaggeredDelays row 3 starts after 3 frames.
  for (size_t row = 0; row < std::size(toAlpha) && window != windowEnd && text != textEnd; ++row, ++window, ++text) {
    slides.textMoves.push_back(TextMove().SetOffset(&*text, dx, 0.0f, toAlpha[row], 5, delay[row], 1));
    slides.windowMoves.push_back(WindowMove().SetOffset(&*window, dx, 0.0f, toAlpha[row], 5, delay[row], 1));
  }
}

void TPauseMenu::FadePlayTimeBox(float toAlpha, uint16_t delay) {
  TWindowList& windows = *ui->GetWindowList("loot");
  TTextList& texts = *ui->GetTextList("loot");
  // The box is the fifth element of both lists; with fewer there is none to fade.
  if (windows.size() < 5 || texts.size() < 5) return;
  slides.textMoves.push_back(TextMove().SetOffset(&*std::next(texts.begin(), 4), 0.0f, 0.0f, toAlpha, 10, delay, 1));
  slides.windowMoves.push_back(WindowMove().SetOffset(&*std::next(windows.begin(), 4), 0.0f, 0.0f, toAlpha, 10, delay, 1));
}

void TPauseMenu::Finish(bool resume) {
  if (resume) FieldStopFlag = 0;
  done = true;
  ui->menuActive = false;
  ui->ClearLists();
}
