// Installs the item manager as the item services of the subsystems below it
// (Global/ItemServices.h).
#pragma once

void InstallItemServices();
