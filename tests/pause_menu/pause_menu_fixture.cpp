/*
 * Drives the pause menu one frame at a time in a headless game and reads back the lists it fills.
 * A field loop must be running before Open, which presses the pause button and keeps the new
 * menu's serial; Menu looks the command up by that serial at each call. Open, Settle and Press all
 * advance through Frame, and IsWaiting tells Settle when to stop. Texts and Windows return copies,
 * so rows taken earlier do not follow later frames.
 */
#include "pause_menu_fixture.h"

#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"

namespace pause_test {

void PauseMenuTest::SetUp() { game = std::make_unique<vorn_test::HeadlessGame>(); }

void PauseMenuTest::TearDown() {
  if (game && game->IsRunning()) {
    EXPECT_EQ(game->Close(), 0);
  }
  game.reset();
}

bool PauseMenuTest::EnterField(bool town) {
  using namespace field_steps;
  const bool entered = town ? NewGameIn<TTownLoop>(*game, 1, TownMap) != nullptr
                            : NewGameIn<TBattleLoop>(*game, 0, DungeonMap) != nullptr;
  // Drops the sounds asked for on the way in, so that a test does not find them among its own.
  TakeRequestedSe();
  return entered;
}

void PauseMenuTest::Frame(uint32_t word) {
  game->ScriptButtons({word});
  game->Step(1);
}

TPauseMenu& PauseMenuTest::Open() {
  const uint32_t first = TEventCommand::PeekNextSerial();
  Frame(PauseButton);
  menuSerial = 0;
  // The serials from first up to the next free one belong to commands made during this frame; the
  // first pause menu among them is kept, with 0 standing for none.
  for (uint32_t serial = first; serial < TEventCommand::PeekNextSerial() && menuSerial == 0; ++serial) {
    if (dynamic_cast<TPauseMenu*>(GetEventManager()->GetCommand(serial)) != nullptr) menuSerial = serial;
  }
  EXPECT_NE(menuSerial, 0u) << "the pause button started no menu";
  for (int i = 0; i < 100 && Menu() != nullptr && !Menu()->MovesRunning(); ++i) Frame();
  return *Menu();
}

TPauseMenu* PauseMenuTest::Menu() const {
  return menuSerial == 0 ? nullptr : dynamic_cast<TPauseMenu*>(GetEventManager()->GetCommand(menuSerial));
}

bool PauseMenuTest::IsWaiting() const {
  const TPauseMenu* menu = Menu();
  // An ended menu counts as waiting, otherwise Settle would run all its 200 frames after a
  // closing.
  if (menu == nullptr || menu->GetDoneFlag()) return true;
  const TPauseMenu::State state = menu->GetState();
  const bool loop = state == &TPauseMenu::TopLoop || state == &TPauseMenu::OptionLoop ||
                    state == &TPauseMenu::ReturnTitleNo || state == &TPauseMenu::ReturnTitleYes ||
                    state == &TPauseMenu::StatusLoop || state == &TPauseMenu::QuickStatusLoop;
  return loop && !menu->MovesRunning();
}

int PauseMenuTest::Settle() {
  int frames = 0;
  for (; frames < 200 && !IsWaiting(); ++frames) Frame();
  return frames;
}

void PauseMenuTest::Press(uint32_t word) {
  Frame(word);
  Frame();
  Settle();
}

std::vector<Row> PauseMenuTest::Texts(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) {
    rows.push_back({text.text, text.alpha, text.x, text.y});
  }
  return rows;
}

std::vector<Row> PauseMenuTest::Windows(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList(list)) rows.push_back({w.name, w.alpha, w.x, w.y});
  return rows;
}

}  // namespace pause_test
