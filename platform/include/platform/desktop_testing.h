// Test hooks of the GTK desktop: play the user on real GTK windows (a click
// goes through the button's own signal, the close button through the window's
// delete event), and read back what GTK shows (texts in UTF-8).
#pragma once

#include <windows.h>

#include <string>

namespace platform::testing {

// True once the dialog's GTK window is on the screen.
bool GtkDialogMapped(HWND dialog);
bool ClickGtkControl(HWND dialog, int id);
bool GtkControlSensitive(HWND dialog, int id);
std::string GtkControlText(HWND dialog, int id);
// True when the control's text, laid out at the width its rectangle gives it,
// needs no more room than that rectangle: nothing is cut off.
bool GtkControlFits(HWND dialog, int id);
std::string GtkDialogTitle(HWND dialog);
bool CloseGtkDialog(HWND dialog);
// Moves the folder browser's chooser to a native folder.
bool ShowGtkFolder(HWND dialog, const std::string& nativeFolder);
// The kind of settings store GTK's settings go to in this process (its type
// name), once GTK started.
std::string GtkSettingsStoreKind();

}  // namespace platform::testing
