// Installs the status manager as the status services of the subsystems below
// it (Global/StatusServices.h).
#pragma once

void InstallStatusServices();
