// Names the shop menu and the alchemist's research in the event system's facility factory; the game's
// seams run it before the first field.
#pragma once

void InstallShopMenus();
