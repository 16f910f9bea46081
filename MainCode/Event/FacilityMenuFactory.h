// The facility screens (the blacksmith, the shops and the alchemist, the
// storage keeper with the class change, the request board) stand above the
// event system: the scripts build them through these makers, which each
// facility's library fills at start-up, so the event system links none of
// them. A maker used before it is filled raises CNullPointerException naming
// it; a script makes its menu before it files anything.
#pragma once

#include <cstdint>

#include "Event/TEventCommand.h"
#include "VTL/smart_ptr.h"

struct TFacilityMenuFactory {
  TEventCommand* (*makeBlackSmithMenu)() = nullptr;
  // Shop ids: 1 the weapon shop, 2 the item shop, 3 the blacksmith's shop.
  TEventCommand* (*makeShopMenu)(uint32_t shopId) = nullptr;
  // The alchemist's research for a shop id.
  TEventCommand* (*makeBuildUpMenu)(uint32_t shopId) = nullptr;
  // The storage keeper, whose menu also holds the class change.
  TEventCommand* (*makeBarnMenu)() = nullptr;
  // The request board.
  TEventCommand* (*makeQuestMenu)() = nullptr;
};
extern TFacilityMenuFactory FacilityMenuFactory;

vornSDK::VTL::smart_ptr<TEventCommand> MakeBlackSmithMenu();
vornSDK::VTL::smart_ptr<TEventCommand> MakeShopMenu(uint32_t shopId);
vornSDK::VTL::smart_ptr<TEventCommand> MakeBuildUpMenu(uint32_t shopId);
vornSDK::VTL::smart_ptr<TEventCommand> MakeBarnMenu();
vornSDK::VTL::smart_ptr<TEventCommand> MakeQuestMenu();
