// Installs the notice banner as the game's notices (Global/GameNotices.h).
#pragma once

void InstallInterfaceNotices();
