#include "status_fixture.h"

#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace pause_test {

void StatusTest::SetUp() {
  PauseMenuTest::SetUp();
  ASSERT_TRUE(EnterField()) << game->Log();
  passivesAsRead = GetPassiveTable();
  SetPassives({});
}

void StatusTest::TearDown() {
  if (!passivesAsRead.empty()) GetPassiveTable() = passivesAsRead;
  PauseMenuTest::TearDown();
}

void StatusTest::SetPassives(std::initializer_list<uint32_t> ids) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  for (uint32_t id = 1; id <= TPauseMenu::LastPassiveId; ++id) hero.SetPassive(id, false, hero.GetPassiveValue(id));
  for (uint32_t id : ids) hero.SetPassive(id, true, hero.GetPassiveValue(id));
}

void StatusTest::SetPassiveCount(size_t count) {
  SetPassives({});
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  for (uint32_t id = 1; id <= count; ++id) hero.SetPassive(id, true, hero.GetPassiveValue(id));
}

TPauseMenu* StatusTest::OpenPauseMenu() {
  Open();
  menu = Menu();
  if (menu == nullptr) return nullptr;
  Settle();
  return menu->GetState() == &TPauseMenu::TopLoop ? menu : nullptr;
}

TPauseMenu* StatusTest::OpenStatusWindow() {
  if (OpenPauseMenu() == nullptr) return nullptr;
  Press(Confirm);
  return menu->GetState() == &TPauseMenu::StatusLoop ? menu : nullptr;
}

TPauseMenu* StatusTest::OpenQuickView(int heldFrames) {
  // The field takes F2 only while it runs and no event does (the town's
  // entry may still be running one).
  for (int i = 0; i < 200 && (FieldStopFlag != 0 || GetEventManager()->IsBusy()); ++i) Frame();
  const uint32_t first = TEventCommand::PeekNextSerial();
  game->ScriptKeys(std::vector<std::vector<int>>(static_cast<size_t>(heldFrames), std::vector<int>{F2}));
  game->Step(1);
  // Serial 0 counts: the quick form is the only command its script builds,
  // so in a fresh process it may be the first command of all.
  menu = nullptr;
  for (uint32_t serial = first; serial < TEventCommand::PeekNextSerial() && menu == nullptr; ++serial) {
    menu = dynamic_cast<TPauseMenu*>(GetEventManager()->GetCommand(serial));
    menuSerial = serial;
  }
  return menu;
}

bool StatusTest::Shows(const TMenuWindow& window, const std::string& sprite) {
  return window.frame == GetInterfaceManager()->GetSprite(sprite);
}

}  // namespace pause_test
