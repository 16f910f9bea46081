// The program's resources, held in C++: dialog templates and icons, in a
// table the program registers at start-up (before its first dialog).
//
//   constexpr platform::ResourceControl kControls[] = {
//       {1000, platform::ControlKind::kButton, "", 30, 48, 116, 24, WS_VISIBLE | WS_TABSTOP},
//       {1002, platform::ControlKind::kText, "", 7, 8, 164, 35, WS_VISIBLE | WS_GROUP},
//   };
//   constexpr platform::ResourceDialog kDialogs[] = {
//       {102, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 0, 178, 107, "myClass", "", 9, "ＭＳ Ｐゴシック", kControls},
//   };
//   platform::RegisterResources({kDialogs, kIcons});
#pragma once

#include <windows.h>
#include <platform/string_resources.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The kind gives the window class and the kind's own style bits.
enum class ControlKind {
  kButton,         // "BUTTON", BS_PUSHBUTTON
  kDefaultButton,  // "BUTTON", BS_DEFPUSHBUTTON
  kText,           // "STATIC", SS_LEFT (SS_CENTER may be added in style)
  kGroupBox,       // "BUTTON", BS_GROUPBOX: a frame with a caption around other controls
};

#ifndef BS_GROUPBOX
#define BS_GROUPBOX 0x00000007L
#endif

struct ResourceControl {
  WORD id;
  ControlKind kind;
  const char* caption;  // code page 932; null or "" for none
  short x, y, cx, cy;   // dialog units
  DWORD style;          // added to WS_CHILD and the kind's bits (WS_VISIBLE, WS_TABSTOP, WS_GROUP, ...)
  DWORD exStyle = 0;
};

struct ResourceDialog {
  WORD id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;     // dialog units
  const char* className;  // null or "": the system dialog class
  const char* caption;    // code page 932
  WORD pointSize;         // with DS_SETFONT
  const char* faceName;   // code page 932
  std::span<const ResourceControl> controls;
};

// A palette image, as a 256-colour icon holds it.
struct ResourceIcon {
  WORD id;
  int width, height;                    // pixels
  std::span<const uint32_t> palette;    // 0xAARRGGBB (alpha 0: transparent)
  std::span<const uint8_t> pixels;      // width x height palette indices, top row first
};

struct ResourceTable {
  std::span<const ResourceDialog> dialogs;
  std::span<const ResourceIcon> icons;
  std::span<const ResourceString> strings;  // the string table (LoadStringA)
};

// Registers every dialog as a template of the user layer (replacing one of
// the same id) and every icon for the desktop's windows. The first call also
// puts the desktop chosen by the environment in place (<platform/desktop.h>),
// unless the program chose one before.
void RegisterResources(const ResourceTable& table);

// An icon as registered: RGBA bytes, top row first; empty when none has the id
// or the image is damaged (pixels too few for its size, an index beyond the palette).
struct IconImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
IconImage FindIconImage(WORD id);
// The id of the registered icon a LoadIconA handle stands for; 0 for none.
WORD IconIdOf(HICON icon);

}  // namespace platform
