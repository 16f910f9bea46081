// The program's resource table: dialogs become templates of the user layer,
// icons are kept for the desktop's windows.
#include <platform/dialogs.h>
#include <platform/resources.h>

#include <map>
#include <mutex>

#include "shell_internal.h"

namespace platform {
namespace {

// Turns the program's resource table into what the shell layer looks up at run time.
// RegisterResources makes a template of each dialog and decodes each icon to RGBA bytes in one
// map, which FindIconImage and IconIdOf read later. That map is shared state, and its users hold
// its mutex while they touch it.
struct Icons {
  std::mutex mutex;
  std::map<WORD, IconImage> images;
};

Icons& GetIcons() {
  // Never deleted, so code that runs during static destruction can still use the map.
  static Icons* icons = new Icons;
  return *icons;
}

IconImage Decode(const ResourceIcon& icon) {
  IconImage image;
  if (icon.width <= 0 || icon.height <= 0 || icon.width > 256 || icon.height > 256) return image;
  const size_t count = static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height);
  // Surplus pixels are ignored, but too few give an empty image.
  if (icon.pixels.size() < count) return image;
  image.rgba.reserve(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t index = icon.pixels[i];
    // One index outside the palette discards the whole image, also the pixels already converted.
    if (index >= icon.palette.size()) return IconImage{};
    const uint32_t argb = icon.palette[index];
    // Reorders ARGB to the bytes R, G, B, A: 0xFF102030 becomes 10 20 30 FF.
    image.rgba.push_back(static_cast<uint8_t>(argb >> 16));
    image.rgba.push_back(static_cast<uint8_t>(argb >> 8));
    image.rgba.push_back(static_cast<uint8_t>(argb));
    image.rgba.push_back(static_cast<uint8_t>(argb >> 24));
  }
  image.width = icon.width;
  image.height = icon.height;
  return image;
}

DialogItemTemplate ItemOf(const ResourceControl& control) {
  DialogItemTemplate item;
  item.id = control.id;
  item.text = control.caption ? control.caption : "";
  item.style = WS_CHILD | control.style;
  item.exStyle = control.exStyle;
  switch (control.kind) {
    case ControlKind::kButton:
      item.className = "BUTTON";
      // BS_PUSHBUTTON and SS_LEFT are 0, so these cases add no bits; the class name alone decides.
      item.style |= BS_PUSHBUTTON;
      break;
    case ControlKind::kDefaultButton:
      item.className = "BUTTON";
      item.style |= BS_DEFPUSHBUTTON;
      break;
    case ControlKind::kText:
      item.className = "STATIC";
      item.style |= SS_LEFT;
      break;
    case ControlKind::kGroupBox:
      item.className = "BUTTON";
      item.style |= BS_GROUPBOX;
      break;
  }
  item.x = control.x;
  item.y = control.y;
  item.cx = control.cx;
  item.cy = control.cy;
  return item;
}

}  // namespace

void RegisterResources(const ResourceTable& table) {
  for (const ResourceDialog& dialog : table.dialogs) {
    DialogTemplate entry;
    entry.style = dialog.style;
    entry.exStyle = dialog.exStyle;
    entry.x = dialog.x;
    entry.y = dialog.y;
    entry.cx = dialog.cx;
    entry.cy = dialog.cy;
    entry.className = dialog.className ? dialog.className : "";
    entry.caption = dialog.caption ? dialog.caption : "";
    entry.pointSize = dialog.pointSize;
    entry.faceName = dialog.faceName ? dialog.faceName : "";
    for (const ResourceControl& control : dialog.controls) entry.items.push_back(ItemOf(control));
    RegisterDialogTemplate(dialog.id, std::move(entry));
  }
  {
    Icons& icons = GetIcons();
    std::lock_guard<std::mutex> lock(icons.mutex);
    // A repeated id replaces the earlier image. An icon that fails to decode is stored empty, so
    // FindIconImage answers as for an unknown id, while IconIdOf can still match it.
    for (const ResourceIcon& icon : table.icons) icons.images[icon.id] = Decode(icon);
  }
  RegisterStringTable(table.strings);
  shell::EnsureDesktop();
}

IconImage FindIconImage(WORD id) {
  Icons& icons = GetIcons();
  std::lock_guard<std::mutex> lock(icons.mutex);
  auto it = icons.images.find(id);
  return it == icons.images.end() ? IconImage{} : it->second;
}

WORD IconIdOf(HICON icon) {
  if (!icon) return 0;
  // The ids are copied so that LoadIconA runs without the lock; the mutex is not recursive, and a
  // call back into FindIconImage would block.
  std::vector<WORD> ids;
  {
    Icons& icons = GetIcons();
    std::lock_guard<std::mutex> lock(icons.mutex);
    for (const auto& [id, image] : icons.images) ids.push_back(id);
  }
  // LoadIconA answers one handle per id, whatever the module.
  for (WORD id : ids)
    if (LoadIconA(nullptr, MAKEINTRESOURCEA(id)) == icon) return id;
  return 0;
}

}  // namespace platform
