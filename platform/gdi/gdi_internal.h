// Shared state of the GDI part: the object table (fonts and memory contexts),
// the FreeType library with its open faces, and the scaled font that a
// LOGFONTA becomes. Private to platform/gdi.
#pragma once

#include <windows.h>
#include <platform/not_supported.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform::gdi {

// One font file opened by FreeType; fonts of every size share it and keep a
// size object of their own.
struct Face {
  std::string file;
  int index = 0;
  std::string family;  // UTF-8, as the font names itself
  FT_Face face = nullptr;
  ~Face();
};

// A font as CreateFontIndirectA made it: the face, its own scale and the
// metrics that GetTextMetricsA reports.
struct Font {
  LOGFONTA logFont{};
  std::shared_ptr<Face> face;
  FT_Size size = nullptr;  // this font's scale on the shared face
  bool bold = false;       // drawn heavier than the face
  bool italic = false;     // slanted
  TEXTMETRICA metrics{};
  ~Font();
};

struct DeviceContext {
  std::shared_ptr<Font> font;
  HGDIOBJ fontHandle = nullptr;
};

struct Object {
  std::shared_ptr<Font> font;          // a font
  std::shared_ptr<DeviceContext> dc;   // or a context
  bool stock = false;                  // never deleted
};

// Every call of this part holds the lock: FreeType faces are shared between
// fonts and are not safe to use from two threads at once.
struct State {
  std::mutex mutex;
  FT_Library library = nullptr;
  std::map<std::pair<std::string, int>, std::weak_ptr<Face>> faces;
  std::map<uintptr_t, Object> objects;
  uintptr_t nextHandle = 0x5D000010;
  HGDIOBJ systemFont = nullptr;
};

State& GetState();  // lock the mutex before touching it

// Makes a font for a description; null with the reason in the log when no
// usable font file exists. Lock held.
std::shared_ptr<Font> MakeFont(State& state, const LOGFONTA& logFont);
// The font every fresh context starts with. Lock held.
HGDIOBJ SystemFont(State& state);

// The installed family a code page 932 face name maps to (UTF-8), and the
// pitch used when the face is unknown.
std::string MappedFamily(const std::string& faceNameCp932, BYTE pitchAndFamily);

HGDIOBJ AddObject(State& state, Object object);
Object* FindObject(State& state, HGDIOBJ handle);

using ::platform::LogNotSupported;

}  // namespace platform::gdi
