// The field menus stand above the event system: the event manager and the menu
// scripts build them through this factory, which the menu library fills at
// start-up. A hook used before it is filled raises CNullPointerException
// naming it.
#pragma once

#include <cstdint>

#include "Event/TEventCommand.h"
#include "VTL/smart_ptr.h"

struct TFieldMenuFactory {
  // The item and equipment menu.
  TEventCommand* (*makeMainMenu)() = nullptr;
  // The pause menu of the form (0 ordinary, 1 the event skip).
  TEventCommand* (*makePauseMenu)(uint8_t form) = nullptr;
  // What a field menu that is dropped unfinished leaves behind it.
  void (*closeFieldMenu)() = nullptr;
};
extern TFieldMenuFactory FieldMenuFactory;

vornSDK::VTL::smart_ptr<TEventCommand> MakeMainMenu();
vornSDK::VTL::smart_ptr<TEventCommand> MakePauseMenu(uint8_t form);
void CallCloseFieldMenu();
