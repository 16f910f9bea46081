// Every value of this library back at the value the program starts with, and
// the shared services dropped (an empty file-system list in place of the
// mounted one). For a process that runs the game more than once, as the
// headless test fixture does; the program itself never needs it.
#pragma once

void RestoreGlobalStartValues();
