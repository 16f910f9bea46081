// The GTK desktop: program dialogs and the folder browser as GTK windows,
// files and addresses handed to the desktop's opener.
#include <platform/codepage.h>
#include <platform/desktop.h>
#include <platform/desktop_testing.h>
#include <platform/paths.h>

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

#include "gtk_views.h"
#include "shell_internal.h"

namespace platform::shell {
namespace {

class GtkDialogs final : public DialogBackend {
 public:
  bool Open(HWND dialog, WORD, const DialogTemplate& dialogTemplate) override {
    if (!OnGtkThread("DialogBoxParamA")) return false;
    return OpenView(dialog, dialogTemplate, nullptr) != nullptr;
  }
  void Initialized(HWND dialog) override { Changed(dialog, dialog); }
  void Changed(HWND dialog, HWND) override {
    if (GtkView* view = FindView(dialog)) SyncView(*view);
  }
  void Close(HWND dialog) override { CloseView(dialog); }
  void Pump() override { PumpGtk(); }
};

// Tells the browser's dialog which folder the chooser shows now.
void Report(GtkView& view) {
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(view.folderChooser);
  gchar* chosen = gtk_file_chooser_get_filename(chooser);
  if (!chosen) chosen = gtk_file_chooser_get_current_folder(chooser);
  std::optional<std::string> path;
  if (chosen) {
    path = WindowsPathOfNative(chosen);
    g_free(chosen);
  }
  const std::string report = path ? NormalizeWindowsPath(*path) : std::string();
  if (view.reported && view.lastReport == report) return;
  view.reported = true;
  view.lastReport = report;
  if (!IsWindow(view.dialog)) return;
  if (path) SendMessageA(view.dialog, kFolderSelectionMessage, 0, reinterpret_cast<LPARAM>(report.c_str()));
  else SendMessageA(view.dialog, kFolderSelectionMessage, 1, 0);
}

void OnFolderMoved(GtkFileChooser*, gpointer data) {
  if (GtkView* view = FindView(static_cast<HWND>(data))) Report(*view);
}

// Enter on a typed location: the chooser answers the typed folder but tells
// nobody, so it is reported as a click on it would be.
void OnLocationEntered(GtkEntry*, gpointer data) {
  if (GtkView* view = FindView(static_cast<HWND>(data))) Report(*view);
}

// Keeps the location line's completion to its list. Inline completion runs a
// step after each typed character; when that character entered another
// folder, the line has dropped the folder's names by then (a Gtk-CRITICAL on
// the terminal), and a guess put in while typing goes on ahead of the keys.
void KeepCompletionToTheList(GObject* completion, GParamSpec*, gpointer) {
  if (gtk_entry_completion_get_inline_completion(GTK_ENTRY_COMPLETION(completion)))
    gtk_entry_completion_set_inline_completion(GTK_ENTRY_COMPLETION(completion), FALSE);
}

// The chooser makes its location line when it is first asked for (Ctrl+L, a
// typed "/"), and gives it the focus.
void OnFocusMoved(GtkWindow*, GtkWidget* widget, gpointer data) {
  GtkView* view = FindView(static_cast<HWND>(data));
  if (!view || !widget || !GTK_IS_ENTRY(widget) || !gtk_widget_is_ancestor(widget, view->folderChooser)) return;
  if (g_object_get_data(G_OBJECT(widget), "vorn-location")) return;
  g_object_set_data(G_OBJECT(widget), "vorn-location", widget);
  g_signal_connect(widget, "activate", G_CALLBACK(OnLocationEntered), data);
  if (GtkEntryCompletion* completion = gtk_entry_get_completion(GTK_ENTRY(widget))) {
    g_signal_connect(completion, "notify::inline-completion", G_CALLBACK(KeepCompletionToTheList), nullptr);
    KeepCompletionToTheList(G_OBJECT(completion), nullptr, nullptr);
  }
}

void FindList(GtkWidget* widget, gpointer found) {
  auto* list = static_cast<GtkWidget**>(found);
  if (*list) return;
  if (GTK_IS_TREE_VIEW(widget)) *list = widget;
  else if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindList, found);
}

// The keys go to the chooser's list of folders when it opens, as the shell's
// browser gives them to its tree. The chooser puts them there itself only
// once it shows a folder: one opened on no folder (no desktop folder) left
// them on the frame of the dialog's text, and a typed "/" that opens the
// location line went nowhere.
void FocusTheList(GtkWidget* chooser) {
  GtkWidget* list = nullptr;
  FindList(chooser, &list);
  if (list) gtk_widget_grab_focus(list);
}

class GtkFolderChooser final : public FolderChooser {
 public:
  bool Open(HWND dialog, WORD, const DialogTemplate& dialogTemplate) override {
    if (!OnGtkThread("SHBrowseForFolderA")) return false;
    auto tree = [dialog](GtkView& view, const DialogItemTemplate& item) -> GtkWidget* {
      if (item.id != kFolderBrowserTree) return nullptr;
      GtkWidget* chooser = gtk_file_chooser_widget_new(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
      gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
      g_signal_connect(chooser, "current-folder-changed", G_CALLBACK(OnFolderMoved), dialog);
      g_signal_connect(chooser, "selection-changed", G_CALLBACK(OnFolderMoved), dialog);
      view.folderChooser = chooser;
      g_signal_connect(view.window, "set-focus", G_CALLBACK(OnFocusMoved), dialog);
      return chooser;
    };
    GtkView* view = OpenView(dialog, dialogTemplate, tree);
    if (!view) return false;
    if (view->folderChooser) FocusTheList(view->folderChooser);
    // The status line names folders: in this desktop's form, not with the
    // code page's separator (which Japanese fonts draw as a yen sign).
    if (auto status = view->items.find(kFolderBrowserStatus); status != view->items.end()) {
      status->second.showsPaths = true;
      SyncView(*view);
    }
    return true;
  }
  void Initialized(HWND dialog) override { Changed(dialog, dialog); }
  void Changed(HWND dialog, HWND) override {
    if (GtkView* view = FindView(dialog)) SyncView(*view);
  }
  void Close(HWND dialog) override { CloseView(dialog); }
  void Pump() override { PumpGtk(); }
  void ShowFolder(HWND dialog, const std::string& windowsPath) override {
    GtkView* view = FindView(dialog);
    auto native = NativePath(windowsPath.c_str());
    if (!view || !view->folderChooser || !native) return;
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(view->folderChooser), native->c_str());
  }
};

class GtkDesktop final : public Desktop {
 public:
  std::string Name() const override { return "gtk"; }
  std::shared_ptr<DialogBackend> Dialogs() override { return dialogs_; }
  std::shared_ptr<FolderChooser> Folders() override { return folders_; }
  INT_PTR Open(const ShellOpenRequest& request) override { return OpenWithOpener(request); }

 private:
  std::shared_ptr<DialogBackend> dialogs_ = std::make_shared<GtkDialogs>();
  std::shared_ptr<FolderChooser> folders_ = std::make_shared<GtkFolderChooser>();
};

}  // namespace
}  // namespace platform::shell

namespace platform {

std::shared_ptr<Desktop> MakeGtkDesktop() {
  if (!shell::StartGtk()) return nullptr;
  return std::make_shared<shell::GtkDesktop>();
}

namespace testing {

bool GtkDialogMapped(HWND dialog) {
  shell::GtkView* view = shell::FindView(dialog);
  return view && gtk_widget_get_mapped(view->window);
}

bool ClickGtkControl(HWND dialog, int id) {
  shell::GtkView* view = shell::FindView(dialog);
  if (!view) return false;
  auto it = view->items.find(id);
  if (it == view->items.end() || !it->second.label || !GTK_IS_BUTTON(it->second.label)) return false;
  gtk_button_clicked(GTK_BUTTON(it->second.label));
  return true;
}

bool GtkControlSensitive(HWND dialog, int id) {
  shell::GtkView* view = shell::FindView(dialog);
  if (!view) return false;
  auto it = view->items.find(id);
  if (it == view->items.end()) return false;
  return gtk_widget_is_sensitive(it->second.label ? it->second.label : it->second.widget);
}

bool GtkControlFits(HWND dialog, int id) {
  shell::GtkView* view = shell::FindView(dialog);
  if (!view) return false;
  auto it = view->items.find(id);
  if (it == view->items.end() || !it->second.label) return false;
  GtkWidget* content = it->second.label;
  const int width = gtk_widget_get_allocated_width(it->second.widget);
  const int height = gtk_widget_get_allocated_height(it->second.widget);
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_width(content, &minimum, &natural);
  // A wrapping text may be narrower than its one-line width; a caption may not.
  const int needWidth = GTK_IS_LABEL(content) ? minimum : natural;
  gtk_widget_get_preferred_height_for_width(content, width, &minimum, &natural);
  return needWidth <= width && natural <= height;
}

std::string GtkControlText(HWND dialog, int id) {
  shell::GtkView* view = shell::FindView(dialog);
  if (!view) return "";
  auto it = view->items.find(id);
  if (it == view->items.end() || !it->second.label) return "";
  if (GTK_IS_BUTTON(it->second.label)) return gtk_button_get_label(GTK_BUTTON(it->second.label));
  if (GTK_IS_LABEL(it->second.label)) return gtk_label_get_text(GTK_LABEL(it->second.label));
  return "";
}

std::string GtkDialogTitle(HWND dialog) {
  shell::GtkView* view = shell::FindView(dialog);
  const char* title = view ? gtk_window_get_title(GTK_WINDOW(view->window)) : nullptr;
  return title ? title : "";
}

bool CloseGtkDialog(HWND dialog) {
  shell::GtkView* view = shell::FindView(dialog);
  if (!view) return false;
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(view->window)));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
  return true;
}

bool ShowGtkFolder(HWND dialog, const std::string& nativeFolder) {
  shell::GtkView* view = shell::FindView(dialog);
  if (!view || !view->folderChooser) return false;
  return gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(view->folderChooser), nativeFolder.c_str());
}

std::string GtkSettingsStoreKind() {
  GSettingsBackend* store = g_settings_backend_get_default();
  const std::string kind = G_OBJECT_TYPE_NAME(store);
  g_object_unref(store);
  return kind;
}

}  // namespace testing
}  // namespace platform
