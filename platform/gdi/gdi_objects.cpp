// GDI objects: fonts and memory device contexts behind their handles.
#include <platform/gdi_fonts.h>

#include <cstring>

#include "gdi_internal.h"

namespace platform::gdi {

// A local static is initialised once even when several threads arrive together, so they all get
// the same State.
State& GetState() {
  static State* state = new State;  // never destroyed: fonts may outlive static destructors
  return *state;
}

// Handles count upwards instead of reusing freed numbers, so a stale handle finds nothing rather
// than a newer object. Needs the lock held.
HGDIOBJ AddObject(State& state, Object object) {
  const uintptr_t handle = state.nextHandle;
  state.nextHandle += 4;
  state.objects.emplace(handle, std::move(object));
  return reinterpret_cast<HGDIOBJ>(handle);
}

// The pointer survives later additions, as std::map does not move its nodes, but not the erasing
// of that handle.
Object* FindObject(State& state, HGDIOBJ handle) {
  auto it = state.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == state.objects.end() ? nullptr : &it->second;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  State& state = GetState();
  // Declared before the font and so released after it: a font dropped on the way out frees its
  // FreeType size under the lock.
  std::lock_guard<std::mutex> lock(state.mutex);
  auto font = MakeFont(state, *logFont);
  if (!font) return nullptr;
  Object object;
  object.font = std::move(font);
  return static_cast<HFONT>(AddObject(state, std::move(object)));
}

// Takes no lock, because CreateFontIndirectA does and the mutex is not recursive.
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA logFont{};
  logFont.lfHeight = height;
  logFont.lfWidth = width;
  logFont.lfEscapement = escapement;
  logFont.lfOrientation = orientation;
  logFont.lfWeight = weight;
  logFont.lfItalic = static_cast<BYTE>(italic);
  logFont.lfUnderline = static_cast<BYTE>(underline);
  logFont.lfStrikeOut = static_cast<BYTE>(strikeOut);
  logFont.lfCharSet = static_cast<BYTE>(charSet);
  logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
  logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  logFont.lfQuality = static_cast<BYTE>(quality);
  logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The structure starts zeroed and its last byte is not written, so a long name is cut but stays
  // terminated.
  if (faceName) std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&logFont);
}

// Drops only the table's share of a font. A context that has it selected holds its own and goes on
// drawing with it. Contexts are refused here and belong to DeleteDC.
BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  Object* object = FindObject(state, handle);
  if (!object || object->dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A stock font reports success but stays, since every later context is given the same handle.
  if (!object->stock) state.objects.erase(reinterpret_cast<uintptr_t>(handle));
  return TRUE;
}

// The argument is ignored. Without a system font the context is still created, but GetTextMetricsA
// fails on it until a font is selected.
HDC WINAPI CreateCompatibleDC(HDC) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  Object object;
  object.dc = std::make_shared<DeviceContext>();
  if (HGDIOBJ system = SystemFont(state)) {
    object.dc->fontHandle = system;
    object.dc->font = FindObject(state, system)->font;
  }
  return static_cast<HDC>(AddObject(state, std::move(object)));
}

// Releases the context's share of its font; the font's own handle stays in the table.
BOOL WINAPI DeleteDC(HDC dc) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  Object* object = FindObject(state, dc);
  if (!object || !object->dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  state.objects.erase(reinterpret_cast<uintptr_t>(static_cast<HGDIOBJ>(dc)));
  return TRUE;
}

// Both handles are checked before anything changes, so a failed call leaves the old font selected.
// The handle returned lets the caller put that font back.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ handle) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  Object* context = FindObject(state, dc);
  if (!context || !context->dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Object* object = FindObject(state, handle);
  if (!object || !object->font) {
    // A null handle fails without a log entry; an unknown handle or a context is logged.
    if (handle) LogNotSupported("SelectObject", "objects other than fonts");
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ previous = context->dc->fontHandle;
  context->dc->font = object->font;
  context->dc->fontHandle = handle;
  return previous;
}

// MakeFont worked the metrics out already, so this only copies them.
BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  Object* context = FindObject(state, dc);
  if (!context || !context->dc || !context->dc->font) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!metrics) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *metrics = context->dc->font->metrics;
  return TRUE;
}

// Reports the face that was really opened, which can be a substitute for the name in the LOGFONTA.
// A handle that is no font gives an empty result.
platform::FontSource platform::FontSourceOf(HFONT handle) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.mutex);
  Object* object = FindObject(state, handle);
  if (!object || !object->font) return {};
  // The face cannot be null here, because MakeFont returns no font without one.
  return {object->font->face->family, object->font->face->file};
}
