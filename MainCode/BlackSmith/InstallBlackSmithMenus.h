// Fills the blacksmith's maker of the facility menus (done at start-up).
#pragma once

void InstallBlackSmithMenus();
