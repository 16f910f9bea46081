// Installs the hit manager and the hits as the hit services of the field and
// the characters (Global/HitServices.h).
#pragma once

void InstallHitServices();
