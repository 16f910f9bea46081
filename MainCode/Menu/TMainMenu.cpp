/*
 * Drives the menu frame by frame: Execute calls the stored state function and, once done is set,
 * hands control back to the field. Screens queue moves in slides and wait until StepMoves reports
 * none left. Presses made during a slide go into latches, which the next waiting screen reads as
 * if they were fresh.
 */
#include "Menu/TMainMenu.h"

#include <iterator>

#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/FieldMenu.h"
#include "Input/MenuInput.h"
#include "Sound/TSoundManager.h"

size_t CategoryOfKind(uint32_t kind) {
  switch (kind) {
    case TItem::KindWeapon:
      return 1;
    case TItem::KindRing:
      return 2;
    case TItem::KindArmour:
      return 3;
    default:
      return 0;
  }
}

TMainMenu::TMainMenu()
    : ui(GetInterfaceManager()), items(GetItemManager()), tracker(&*SharedButtonTracker) {}

TMainMenu::~TMainMenu() {
  slides.Clear();
  listedItems.clear();
}

bool TMainMenu::Execute() {
  // Game over drops the menu before a state function can run; unlike the normal end below, this
  // path leaves the hero's attack queue alone.
  if (GameOverFlag != 0) {
    CloseFieldMenu();
    done = true;
    return true;
  }
  tracker->Reset();
  if (!done) {
    FieldControlFlag = 0;
    ui->menuActive = true;
    ui->menuCursor.Update();
    SocketMarker().Update();
    (this->*state)();
    // A state function can set done through Finish, in which case the same frame goes on to
    // release the field.
    if (!done) return false;
  }
  FieldControlFlag = 1;
  ui->menuActive = false;
  MenuRequestFlag = 0;
  if (TCharacter* hero = GetEventManager()->GetHero()) {
    hero->GetButtonEvent().ClearAttackQueue();
  } else {
    vornSDK::Common::WriteLogLine("TMainMenu: no hero to drop the attack inputs of");
  }
  return true;
}

// Moves that arrived stay in their list until the list's last one arrives.
bool TMainMenu::StepMoves() {
  return slides.Step();
}

void TMainMenu::LatchPresses() {
  if (ConfirmPressed()) confirmLatch = 1;
  if (CancelPressed()) cancelLatch = 1;
  if (MenuPressed()) closeAllLatch = 1;
}

// ItemActionClose calls this only after its last move has arrived, because queued moves point at
// elements of the lists cleared here.
void TMainMenu::Finish() {
  done = true;
  ui->menuActive = false;
  ui->ClearLists();
}

void TMainMenu::PlaySe(uint32_t id) const { GetSoundManager()->PlaySe(id, 0, false, true); }

TArrowMarker& TMainMenu::SocketMarker() const { return ui->arrowMarkers[TInterfaceManager::PointArrow]; }

bool TMainMenu::ConfirmPressed() const { return ::ConfirmPressed(*tracker); }
bool TMainMenu::CancelPressed() const { return ::CancelPressed(*tracker); }
bool TMainMenu::MenuPressed() const { return MenuButtonPressed(*tracker); }
bool TMainMenu::Pressed(uint32_t direction) const { return DirectionPressed(*tracker, direction); }

bool TMainMenu::Repeats(uint32_t direction, uint16_t from, uint16_t every) const {
  return DirectionRepeats(*tracker, direction, from, every);
}

TItem& TMainMenu::Item(uint32_t serial) const {
  const TItemManager::ItemPtr found = items->GetItem(serial);
  return *found;  // an empty holder raises CNullPointerException "null"
}

// Numbers from SocketCount up address the lower row: with five sockets per row, socket 7 reads
// lowerSocketSerials[2].
uint32_t TMainMenu::SocketContent(const TItem& item, uint16_t socket) {
  return socket < TItem::SocketCount ? item.socketSerials[socket] : item.lowerSocketSerials[socket - TItem::SocketCount];
}
