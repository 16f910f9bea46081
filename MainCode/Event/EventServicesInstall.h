// Installs the event manager as the event services of the subsystems below
// it (Global/EventServices.h).
#pragma once

void InstallEventServices();
