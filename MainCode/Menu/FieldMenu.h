// What every field menu does when it closes.
#pragma once

// Clears the menu request, gives the field its control back and hides the
// message window.
void CloseFieldMenu();
