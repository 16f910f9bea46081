// What every field menu leaves behind when it closes or is dropped.
#pragma once

// Clears the menu request, gives the field its control back, hides the menu
// cursor, empties every named list of the interface and hides the message
// window.
void CloseFieldMenu();
