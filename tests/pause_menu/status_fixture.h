// The status window, its pages and the quick view on the pause menu's fixture:
// a new game in the town, the passives in force chosen before the menu is
// made, the menu opened on its status window or as the quick view.
#pragma once

#include <initializer_list>
#include <string>

#include "Menu/TPauseMenu.h"
#include "Status/HeroStatusTables.h"
#include "pause_menu_fixture.h"

namespace pause_test {

class StatusTest : public PauseMenuTest {
 protected:
  void SetUp() override;
  // The passive table is read once a run: what a test rewrote goes back.
  void TearDown() override;

  // Exactly these passives in force (ids 1 to 34); the menu reads them when
  // it is made.
  static void SetPassives(std::initializer_list<uint32_t> ids);
  // Passives 1 to count in force.
  static void SetPassiveCount(size_t count);

  // The pause menu opened and waiting on its top screen; null when none came.
  TPauseMenu* OpenPauseMenu();
  // ... and into the status window, waiting on page 0.
  TPauseMenu* OpenStatusWindow();
  // F2 pressed in the field and held for the frames (the first is run); the
  // quick view it started.
  TPauseMenu* OpenQuickView(int heldFrames = 1);

  static bool Shows(const TMenuWindow& window, const std::string& sprite);

  // The menu of the last Open (alive while the event manager keeps it).
  TPauseMenu* menu = nullptr;

 private:
  PassiveTable passivesAsRead;
};

}  // namespace pause_test
