/*
 * Fills two factory slots with makers that capture nothing; each call allocates a new menu for its
 * shop id.
 */
#include "Shop/InstallShopMenus.h"

#include "Event/FacilityMenuFactory.h"
#include "Shop/TBuildUpMenu.h"
#include "Shop/TShopMenu.h"

void InstallShopMenus() {
  FacilityMenuFactory.makeShopMenu = [](uint32_t shopId) -> TEventCommand* { return new TShopMenu(shopId); };
  FacilityMenuFactory.makeBuildUpMenu = [](uint32_t shopId) -> TEventCommand* { return new TBuildUpMenu(shopId); };
}
