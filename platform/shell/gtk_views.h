// The GTK side of open dialogs: one window per dialog, one widget per item,
// kept in step with the dialog's windows (texts, enabled and shown states)
// and turning clicks and the close button into messages. GTK is used on the
// thread that started it only. Private to platform/shell.
#pragma once

#include <platform/dialogs.h>

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform::shell {

struct GtkView {
  HWND dialog = nullptr;
  GtkWidget* window = nullptr;
  struct Item {
    HWND window = nullptr;
    GtkWidget* widget = nullptr;  // what sits on the dialog
    GtkWidget* label = nullptr;   // the text part (label, button, frame), if any
    enum Kind { kButton, kText, kFrame, kOther } kind = kOther;
    // A text item that shows a Windows path as the desktop writes paths.
    bool showsPaths = false;
  };
  std::map<int, Item> items;
  GtkWidget* folderChooser = nullptr;  // the browser's folder view
  std::string lastReport;
  bool reported = false;
};

// Starts GTK once; false (said in the log) without a display.
bool StartGtk();
// False (said in the log) when called on another thread than GTK's.
bool OnGtkThread(const char* function);
// Runs GTK's pending events.
void PumpGtk();

// Makes a widget for an item, or null for the usual one.
using SpecialItem = std::function<GtkWidget*(GtkView&, const DialogItemTemplate&)>;

GtkView* OpenView(HWND dialog, const DialogTemplate& dialogTemplate, const SpecialItem& special);
GtkView* FindView(HWND dialog);
void SyncView(GtkView& view);
void CloseView(HWND dialog);

// A code page 932 text for a GTK label: UTF-8, CR LF as LF, '&' mnemonics as '_'.
std::string LabelText(const std::string& cp932);

}  // namespace platform::shell
