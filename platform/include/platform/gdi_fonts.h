// Which installed font a GDI font is drawn from (for logs and tests).
#pragma once

#include <windows.h>

#include <string>

namespace platform {

struct FontSource {
  std::string family;  // UTF-8, the font's own family name
  std::string file;
};

// Empty texts for a handle that is not a font.
FontSource FontSourceOf(HFONT font);

}  // namespace platform
