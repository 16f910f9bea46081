// Installs the enemies' and allies' battle methods and first states as the
// field's monster makers (Field/FieldMonsterMakers.h).
#pragma once

void InstallFieldMonsterMakers();
