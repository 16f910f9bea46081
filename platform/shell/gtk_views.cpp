// GTK windows for dialogs built from templates.
#include <platform/codepage.h>
#include <platform/desktop_paths.h>
#include <platform/resources.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

#include "gtk_views.h"
#include "shell_internal.h"

namespace platform::shell {
namespace {

std::thread::id g_gtkThread;

std::map<HWND, std::unique_ptr<GtkView>>& Views() {
  static auto* views = new std::map<HWND, std::unique_ptr<GtkView>>;
  return *views;
}

struct ClickTarget {
  HWND dialog;
  HWND item;
  int id;
};

void OnClicked(GtkButton*, gpointer data) {
  const ClickTarget target = *static_cast<ClickTarget*>(data);  // the widget may go while we send
  if (!IsWindow(target.dialog) || !IsWindowEnabled(target.item)) return;
  SendMessageA(target.dialog, WM_COMMAND, MAKEWPARAM(target.id, BN_CLICKED), reinterpret_cast<LPARAM>(target.item));
}

void FreeTarget(gpointer data, GClosure*) { delete static_cast<ClickTarget*>(data); }

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  const HWND dialog = static_cast<HWND>(data);
  if (IsWindow(dialog)) SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;  // the dialog decides; its window goes when the dialog is destroyed
}

// A key goes to the window's focus widget, which GTK expects to be realized.
// The folder chooser moves the focus into its location line as soon as a
// typed "/" (or Ctrl+L) asks for it, also when the line's header is still
// hidden (a chooser opened on no folder) and comes into view only at the
// next frame: a key typed before then was lost, and GTK said so on the
// terminal (the key's release as well). The focus widget is realized first,
// so the key reaches it.
void RealizeFocus(GtkWindow* window) {
  GtkWidget* focus = gtk_window_get_focus(window);
  if (focus && !gtk_widget_get_realized(focus)) gtk_widget_realize(focus);
}

gboolean OnKeyReleased(GtkWidget* window, GdkEventKey*, gpointer) {
  RealizeFocus(GTK_WINDOW(window));
  return FALSE;
}

gboolean OnKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
  RealizeFocus(GTK_WINDOW(window));
  const HWND dialog = static_cast<HWND>(data);
  if (event->keyval != GDK_KEY_Escape || !IsWindow(dialog)) return FALSE;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  return TRUE;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// The installed font the dialog's face stands for.
std::string FontFamily(const std::string& faceCp932) {
  const std::string face = Utf8FromCp932(faceCp932);
  if (face == reinterpret_cast<const char*>(u8"ＭＳ ゴシック")) return "IPAGothic";
  if (face == reinterpret_cast<const char*>(u8"ＭＳ Ｐゴシック")) return "IPAPGothic";
  return face.empty() ? "IPAPGothic" : face;
}

void ApplyFont(GtkWidget* window, const DialogTemplate& dialogTemplate) {
  if (!(dialogTemplate.style & DS_SETFONT) || dialogTemplate.pointSize == 0) return;
  std::string family = FontFamily(dialogTemplate.faceName);
  // One style rule per font, for the windows named after it.
  std::string name = "vorn-font-" + std::to_string(dialogTemplate.pointSize);
  for (unsigned char c : family) name += (std::isalnum(c) ? static_cast<char>(c) : '-');
  gtk_widget_set_name(window, name.c_str());
  static auto* added = new std::set<std::string>;
  if (!added->insert(name).second) return;
  for (char& c : family)
    if (c == '"' || c == '\\' || c == ';' || c == '}' || c == '{') c = ' ';
  const std::string css = "#" + name + ", #" + name + " * { font-family: \"" + family + "\", sans-serif; font-size: " +
                          std::to_string(dialogTemplate.pointSize) + "pt; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// Buttons as small as a template draws them: the theme's padding would not
// fit a caption into a dialog-unit rectangle.
void ApplyCompactStyle(GtkWidget* window) {
  gtk_style_context_add_class(gtk_widget_get_style_context(window), "vorn-dialog");
  static const bool added = [window] {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(
        provider, "window.vorn-dialog button { padding: 1px 4px; min-height: 0; min-width: 0; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    return true;
  }();
  (void)added;
}

void ApplyIcon(GtkWidget* window, HWND dialog) {
  char className[256] = {};
  if (!GetClassNameA(dialog, className, sizeof className)) return;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExA(nullptr, className, &windowClass)) return;
  const WORD id = IconIdOf(windowClass.hIcon);
  if (!id) return;
  const IconImage image = FindIconImage(id);
  if (image.rgba.empty()) return;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
  if (!pixbuf) return;
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(pixels + y * stride, image.rgba.data() + static_cast<size_t>(y) * image.width * 4,
                static_cast<size_t>(image.width) * 4);
  gtk_window_set_icon(GTK_WINDOW(window), pixbuf);
  g_object_unref(pixbuf);
}

// Dialog units as the dialog's own font sets them: a quarter of its average
// letter width across, an eighth of its line height down. The installed
// Japanese fonts stand taller than those the templates were drawn for, so
// fixed factors would cut texts and captions.
struct BaseUnits {
  // Until measured: the units the Win32 side places windows with.
  int x = 6;
  int y = 13;
  int X(int units) const { return units * x / 4; }
  int Y(int units) const { return units * y / 8; }
};

BaseUnits MeasureBaseUnits(GtkWidget* window) {
  BaseUnits units;
  PangoLayout* layout =
      gtk_widget_create_pango_layout(window, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  if (width > 0) units.x = (width / 26 + 1) / 2;
  if (height > 0) units.y = height;
  return units;
}

// Holds a widget to its item's rectangle whatever its own size: it fills a
// larger rectangle and is cut at a smaller one, as the template places it.
GtkWidget* Clamp(GtkWidget* widget, int width, int height) {
  GtkWidget* frame = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(frame), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(frame), GTK_SHADOW_NONE);
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(frame), FALSE);
  gtk_widget_set_size_request(frame, width, height);
  gtk_container_add(GTK_CONTAINER(frame), widget);
  if (GtkWidget* viewport = gtk_bin_get_child(GTK_BIN(frame)); GTK_IS_VIEWPORT(viewport))
    gtk_viewport_set_shadow_type(GTK_VIEWPORT(viewport), GTK_SHADOW_NONE);
  gtk_widget_show_all(frame);
  return frame;
}

GtkView::Item MakeItem(HWND dialog, const DialogItemTemplate& item, HWND itemWindow) {
  GtkView::Item made;
  made.window = itemWindow;
  const std::string className = [&] {
    std::string lower = item.className;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower;
  }();
  const DWORD type = item.style & 0xF;
  if (className == "button" && type == BS_GROUPBOX) {
    made.kind = GtkView::Item::kFrame;
    made.widget = made.label = gtk_frame_new(nullptr);
  } else if (className == "button") {
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
      LogNotSupported("DialogBoxParamA", "button styles other than push buttons (drawn as push buttons)");
    made.kind = GtkView::Item::kButton;
    made.widget = made.label = gtk_button_new_with_label("");
    gtk_button_set_use_underline(GTK_BUTTON(made.widget), TRUE);
    auto* target = new ClickTarget{dialog, itemWindow, item.id};
    g_signal_connect_data(made.widget, "clicked", G_CALLBACK(OnClicked), target, FreeTarget, GConnectFlags(0));
    if (type == BS_DEFPUSHBUTTON) {
      gtk_widget_set_can_default(made.widget, TRUE);
    }
  } else {
    if (className != "static") LogNotSupported("DialogBoxParamA", "controls of class " + item.className + " (drawn as text)");
    made.kind = GtkView::Item::kText;
    made.label = gtk_label_new("");
    gtk_label_set_line_wrap(GTK_LABEL(made.label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(made.label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(GTK_LABEL(made.label), 1);  // wrap at the item's width, not the text's
    const DWORD align = item.style & 0x3;
    gtk_label_set_xalign(GTK_LABEL(made.label), align == SS_CENTER ? 0.5f : align == 2 ? 1.0f : 0.0f);
    gtk_label_set_yalign(GTK_LABEL(made.label), 0.0f);
    gtk_label_set_justify(GTK_LABEL(made.label), align == SS_CENTER ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
    made.widget = made.label;
  }
  return made;
}

// GTK keeps the folder chooser's settings (sort order, sizes) in the
// desktop's settings store, reached over the session bus. Without a session
// bus (a bare X server) the store cannot be written and says so on the
// terminal at every close; the settings then last as long as the program.
// GIO takes the store from the environment: it is put in place at once and
// the variable taken back, so that the programs started from here (the
// browser for a page, the game) get the environment this program was started
// with, and with it the user's saved desktop settings.
void KeepSettingsInMemoryWithoutASessionBus() {
  if (g_getenv("GSETTINGS_BACKEND")) return;
  if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return;
  if (const char* runtime = g_getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    gchar* bus = g_build_filename(runtime, "bus", nullptr);
    const bool found = g_file_test(bus, G_FILE_TEST_EXISTS);
    g_free(bus);
    if (found) return;
  }
  g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
  g_object_unref(g_settings_backend_get_default());  // chosen now, and kept for the process
  g_unsetenv("GSETTINGS_BACKEND");
}

}  // namespace

bool StartGtk() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    KeepSettingsInMemoryWithoutASessionBus();
    started = gtk_init_check(nullptr, nullptr);
    if (started) g_gtkThread = std::this_thread::get_id();
  });
  if (!started) LogNotSupported("desktop", "GTK cannot start (no display)");
  return started;
}

bool OnGtkThread(const char* function) {
  if (std::this_thread::get_id() == g_gtkThread) return true;
  LogNotSupported(function, "GTK windows on another thread than the first one");
  return false;
}

void PumpGtk() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

std::string LabelText(const std::string& cp932) {
  const std::string utf8 = Utf8FromCp932(cp932);
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    if (c == '_') {
      out += "__";
    } else if (c == '&') {
      if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else {
      out += c;
    }
  }
  return out;
}

GtkView* OpenView(HWND dialog, const DialogTemplate& dialogTemplate, const SpecialItem& special) {
  auto view = std::make_unique<GtkView>();
  view->dialog = dialog;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  view->window = window;
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  if (dialogTemplate.style & DS_CENTER) {
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  } else {
    RECT outer{};
    GetWindowRect(dialog, &outer);
    gtk_window_move(GTK_WINDOW(window), outer.left, outer.top);
  }
  ApplyCompactStyle(window);
  if (dialogTemplate.exStyle & WS_EX_TOPMOST) gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
  ApplyFont(window, dialogTemplate);
  ApplyIcon(window, dialog);
  const BaseUnits units = MeasureBaseUnits(window);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, units.X(dialogTemplate.cx), units.Y(dialogTemplate.cy));
  gtk_container_add(GTK_CONTAINER(window), fixed);
  gtk_widget_show(fixed);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), dialog);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), dialog);
  g_signal_connect(window, "key-release-event", G_CALLBACK(OnKeyReleased), nullptr);
  for (const auto& item : dialogTemplate.items) {
    HWND itemWindow = GetDlgItem(dialog, item.id);
    GtkView::Item made;
    made.window = itemWindow;
    if (GtkWidget* widget = special ? special(*view, item) : nullptr) {
      made.widget = widget;
    } else {
      made = MakeItem(dialog, item, itemWindow);
    }
    made.widget = Clamp(made.widget, units.X(item.cx), units.Y(item.cy));
    gtk_fixed_put(GTK_FIXED(fixed), made.widget, units.X(item.x), units.Y(item.y));
    view->items[item.id] = made;
  }
  GtkView* result = view.get();
  Views()[dialog] = std::move(view);
  SyncView(*result);
  return result;
}

GtkView* FindView(HWND dialog) {
  auto it = Views().find(dialog);
  return it == Views().end() ? nullptr : it->second.get();
}

void SyncView(GtkView& view) {
  gtk_window_set_title(GTK_WINDOW(view.window), Utf8FromCp932(WindowText(view.dialog)).c_str());
  for (auto& [id, item] : view.items) {
    if (!item.window) continue;
    const std::string windowText = WindowText(item.window);
    const std::string text = LabelText(windowText);
    const std::optional<std::string> path = item.showsPaths ? DesktopFormOfPath(windowText) : std::nullopt;
    switch (item.kind) {
      case GtkView::Item::kButton: gtk_button_set_label(GTK_BUTTON(item.label), text.c_str()); break;
      case GtkView::Item::kText:
        if (path) gtk_label_set_text(GTK_LABEL(item.label), path->c_str());
        else gtk_label_set_text_with_mnemonic(GTK_LABEL(item.label), text.c_str());
        break;
      case GtkView::Item::kFrame: gtk_frame_set_label(GTK_FRAME(item.label), text.empty() ? nullptr : text.c_str()); break;
      case GtkView::Item::kOther: break;
    }
    gtk_widget_set_sensitive(item.widget, IsWindowEnabled(item.window));
    gtk_widget_set_visible(item.widget, (GetWindowLongPtrA(item.window, GWL_STYLE) & WS_VISIBLE) != 0);
  }
  const bool visible = IsWindowVisible(view.dialog) != FALSE;
  if (visible != (gtk_widget_get_visible(view.window) != FALSE)) gtk_widget_set_visible(view.window, visible);
}

void CloseView(HWND dialog) {
  auto it = Views().find(dialog);
  if (it == Views().end()) return;
  GtkWidget* window = it->second->window;
  Views().erase(it);
  gtk_widget_destroy(window);
  PumpGtk();
}

}  // namespace platform::shell
