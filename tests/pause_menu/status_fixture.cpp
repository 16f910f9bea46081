#include "status_fixture.h"

#include "Event/TEventManager.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "Sound/TSoundManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_loops/field_steps.h"

namespace status_test {

void StatusTest::SetUp() {
  game = std::make_unique<vorn_test::HeadlessGame>();
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(*game, 1, field_steps::TownMap), nullptr) << game->Log();
  SetPassives({});
  TakeSe();
}

void StatusTest::TearDown() {
  if (game) {
    EXPECT_EQ(game->Close(), 0);
  }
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

TPauseMenu* StatusTest::FindMenu() const {
  return dynamic_cast<TPauseMenu*>(GetEventManager()->GetCommand(menuSerial));
}

TPauseMenu* StatusTest::OpenPauseMenu() {
  // The script files the darkening fade first, then the menu.
  menuSerial = TEventCommand::PeekNextSerial() + 1;
  Frame(PauseButton);
  menu = FindMenu();
  if (menu == nullptr) return nullptr;
  for (int i = 0; i < 200 && !(menu->GetState() == &TPauseMenu::TopLoop && !menu->MovesRunning()); ++i) Frame();
  return menu;
}

TPauseMenu* StatusTest::OpenQuickView() {
  menuSerial = TEventCommand::PeekNextSerial();
  game->PressKey(F2);
  game->Step(1);
  game->ReleaseKey(F2);
  menu = FindMenu();
  return menu;
}

TPauseMenu* StatusTest::OpenStatusWindow() {
  if (OpenPauseMenu() == nullptr) return nullptr;
  Press(Confirm);
  return menu->GetState() == &TPauseMenu::StatusLoop ? menu : nullptr;
}

void StatusTest::Frame(uint32_t word) {
  game->ScriptButtons({word});
  game->Step(1);
}

bool StatusTest::IsWaiting() const {
  const TPauseMenu::State state = menu->GetState();
  const bool loop = state == &TPauseMenu::TopLoop || state == &TPauseMenu::StatusLoop ||
                    state == &TPauseMenu::QuickStatusLoop;
  return menu->GetDoneFlag() || (loop && !menu->MovesRunning());
}

void StatusTest::Settle() {
  for (int i = 0; i < 200 && !IsWaiting(); ++i) Frame();
}

void StatusTest::Press(uint32_t word) {
  Frame(word);
  Settle();
}

std::vector<Row> StatusTest::Texts(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) rows.push_back({text.text, text.alpha, text.x, text.y});
  return rows;
}

std::vector<Row> StatusTest::Windows(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList(list)) rows.push_back({w.name, w.alpha, w.x, w.y});
  return rows;
}

bool StatusTest::Shows(const TMenuWindow& window, const std::string& sprite) {
  return window.frame == GetInterfaceManager()->GetSprite(sprite);
}

std::vector<uint32_t> StatusTest::TakeSe() {
  TSoundManager& sound = *GetSoundManager();
  std::vector<uint32_t> ids(sound.GetRequestedSe().begin(), sound.GetRequestedSe().end());
  sound.ClearRequestedSe();
  return ids;
}

}  // namespace status_test
