// Fills the storage keeper's maker of the facility menu factory.
#pragma once

void InstallStorageMenus();
