// The pause menu of the field, a command of the main queue that the field
// loops start while they stand still: the top screen's four commands with the
// play time, the status window and its pages, the map screen, the options and
// the return to the title; or, as the quick form, page 0 of the status at once
// until cancel or F2. Every screen is a state function that builds the
// interface manager's named lists on its first frame, slides them with the
// menu's own moves, reads the menu's own tracker and hands over by storing the
// next state. Every way out empties the named lists and hides the cursor; all
// but the return to the title let the field run again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Event/TEventCommand.h"
#include "Input/TButtonTracker.h"
#include "Interface/TArrowMarker.h"
#include "Interface/TMenuSlides.h"
#include "Interface/TMenuWindow.h"
#include "MenuKit/TMenuText.h"
#include "MenuKit/TSpriteMove.h"

class TInterfaceManager;

class TPauseMenu : public TEventCommand {
 public:
  using State = void (TPauseMenu::*)();
  using WindowMove = TMenuSlides::WindowMove;
  using TextMove = TMenuSlides::TextMove;
  using MarkerMove = TMenuSlides::MarkerMove;

  // The sprite draw mode every window of the menu is made with.
  static constexpr uint32_t SpriteMode = 48;
  // Passive ids run 1 to 34; a passive page lists twelve of them.
  static constexpr uint32_t LastPassiveId = 34;
  static constexpr uint16_t PassivesPerPage = 12;
  // Pages 0 to 3 come before the passive pages.
  static constexpr uint16_t FirstPassivePage = 4;

  // quick 1: the quick status view; 0: the pause menu's top screen.
  explicit TPauseMenu(uint8_t quick);
  ~TPauseMenu() override;

  // One frame; true once the menu has ended.
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }

  // Every running move one frame on; true when none is left.
  bool StepMoves();
  // The running play time into the last text of "loot", when it has one.
  void UpdatePlayTime();

  // The top screen (TPauseMenuTop.cpp).
  void TopOpen();
  void TopLoop();
  void TopClose();
  // The options (TPauseMenuOption.cpp).
  void OptionOpen();
  void OptionLoop();
  void OptionClose();
  // The return to the title (TPauseMenuTitle.cpp).
  void ReturnTitleOpen();
  void ReturnTitleNo();
  void ReturnTitleYes();
  void ReturnTitleClose();
  void ReturnTitleGo();
  // The status window (TPauseMenuStatus*.cpp).
  void StatusOpen();
  void StatusLoop();
  void StatusClose();
  // The quick status view (TPauseMenuQuick*.cpp).
  void QuickStatusOpen();
  void QuickStatusLoop();
  void QuickStatusClose();

  // The status pages (TPauseMenuPages*.cpp): each empties its page's lists
  // "status_%d" and fills them again at alpha 0; the passive page p (from 1)
  // is page p + 3.
  void MakeStatusBasicPage();
  void MakeStatusWeaponPage();
  void MakeStatusRingPage();
  void MakeStatusArmorPage();
  void MakeStatusPassivePage(uint16_t page);

  // Row delays of a column that moves one row after the other.
  static constexpr uint16_t StaggeredDelays[4] = {0, 1, 2, 3};
  // The top screen's command rows (rows 1 to 4 of "loot"), each text then
  // its window, by dx pixels to the row's alpha in 5 steps after the row's
  // delay; they stay in the lists while the sub-screens move them aside.
  void MoveCommandRows(float dx, const float (&toAlpha)[4], const uint16_t (&delay)[4]);
  // Row 5 of "loot", the play-time box, fades in place in 10 steps.
  void FadePlayTimeBox(float toAlpha, uint16_t delay);

  // The menu's end: done, no cursor, no named lists; `resume` also lets the
  // field run again.
  void Finish(bool resume);

  State GetState() const { return state; }
  bool MovesRunning() const { return slides.Running(); }
  uint8_t GetQuickFlag() const { return quickFlag; }

  uint8_t quickFlag;
  // The menu's own, over the shared input device; the field loops leave
  // the shared tracker alone while the field stands still.
  TButtonTracker tracker;
  // The top screen's row (0-3), the options' line (0-1), the status page.
  uint16_t cursor = 0;
  // Pages of the passive list: passives / 12 + 1, or 0 with none in force.
  uint16_t passivePageCount = 0;
  // The passives in force when the menu was made, ascending.
  std::vector<uint32_t> passives;
  State state;
  TMenuSlides slides;
  TInterfaceManager* ui;


};

// The play-time text of a count of milliseconds: hours, minutes and seconds,
// with the days before them from one day on.
std::string FormatPlayTime(uint32_t milliseconds);
