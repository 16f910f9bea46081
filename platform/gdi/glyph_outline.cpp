// GetGlyphOutlineA: one glyph of the selected font, rendered by FreeType into
// the bitmap layouts that GDI hands out.
#include <platform/codepage.h>

#include <cstring>

#include "gdi_internal.h"

namespace platform::gdi {
namespace {

// The glyph of a code page 932 character: one byte, or lead byte and trail
// byte in the low 16 bits. Characters without a Unicode form get the
// face's missing-glyph shape (index 0).
FT_UInt GlyphIndexOf(FT_Face face, UINT character) {
  std::string bytes;
  // A single-byte character goes in without its zero high byte. 0x82A0 becomes the bytes 82 A0 and
  // converts to U+3042.
  if (character > 0xFF) {
    bytes.push_back(static_cast<char>((character >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(character & 0xFF));
  } else {
    bytes.push_back(static_cast<char>(character));
  }
  const std::u16string text = Utf16FromCp932(bytes);
  // The conversion can answer "?" for bytes it cannot map, so a "?" counts as real only when the
  // input was that very character. Any result other than exactly one UTF-16 unit also falls back
  // to glyph 0.
  const bool unmapped = text.size() != 1 || (text[0] == u'?' && bytes != "?");
  return unmapped ? 0 : FT_Get_Char_Index(face, text[0]);
}

// FIXED has a signed whole part and an unsigned fraction: -0.5 is value -1, fract 0x8000, giving
// -65536 + 32768 = -32768 in 16.16.
FT_Fixed ToFixed(const FIXED& value) {
  return static_cast<FT_Fixed>(value.value) * 65536 + value.fract;
}

bool IsIdentity(const MAT2& m) {
  return ToFixed(m.eM11) == 0x10000 && ToFixed(m.eM22) == 0x10000 && ToFixed(m.eM12) == 0 && ToFixed(m.eM21) == 0;
}

// Rounds 26.6 units to whole pixels, halves away from zero: 96 (1.5 pixels) gives 2 and -96 gives
// -2.
short RoundedPixels(FT_Pos value26Dot6) {
  return static_cast<short>(value26Dot6 >= 0 ? (value26Dot6 + 32) >> 6 : -((-value26Dot6 + 32) >> 6));
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

DWORD WINAPI GetGlyphOutlineA(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD bufferSize,
                              LPVOID buffer, const MAT2* transform) {
  State& state = GetState();
  // Held until return, because the pixels read below live in the face's one glyph slot, which the
  // next load overwrites.
  std::lock_guard<std::mutex> lock(state.mutex);
  Object* context = FindObject(state, dc);
  if (!context || !context->dc || !context->dc->font) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GDI_ERROR;
  }
  if (!metrics || !transform) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  // The modifier bits are removed only for the switch; they are read again from format further
  // down.
  const UINT kind = format & ~static_cast<UINT>(GGO_GLYPH_INDEX | GGO_UNHINTED);
  int levels = 0;  // grey levels above 0; 1 for the one-bit bitmap
  switch (kind) {
    case GGO_METRICS: levels = 16; break;
    case GGO_BITMAP: levels = 1; break;
    case GGO_GRAY2_BITMAP: levels = 4; break;
    case GGO_GRAY4_BITMAP: levels = 16; break;
    case GGO_GRAY8_BITMAP: levels = 64; break;
    case GGO_NATIVE:
    case GGO_BEZIER:
      LogNotSupported("GetGlyphOutlineA", "outline formats");
      SetLastError(ERROR_NOT_SUPPORTED);
      return GDI_ERROR;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return GDI_ERROR;
  }

  const Font& font = *context->dc->font;
  FT_Face face = font.face->face;
  const FT_UInt index = (format & GGO_GLYPH_INDEX) ? character : GlyphIndexOf(face, character);
  // A face can carry several sizes, so this font's size must be made current before the glyph is
  // loaded.
  FT_Activate_Size(font.size);
  FT_Matrix matrix{};
  const bool transformed = !IsIdentity(*transform);
  if (transformed) {
    matrix.xx = ToFixed(transform->eM11);
    // The off-diagonal names cross over: FreeType's xy is what y adds to x, and it is filled from
    // eM21.
    matrix.xy = ToFixed(transform->eM21);
    matrix.yx = ToFixed(transform->eM12);
    matrix.yy = ToFixed(transform->eM22);
    FT_Set_Transform(face, &matrix, nullptr);
  }
  // Embedded bitmaps are refused because the bold and italic steps below reshape an outline.
  FT_Int32 loadFlags = FT_LOAD_NO_BITMAP | ((format & GGO_UNHINTED) ? FT_LOAD_NO_HINTING : FT_LOAD_TARGET_LIGHT);
  if (kind == GGO_BITMAP) loadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
  FT_Error error = FT_Load_Glyph(face, index, loadFlags);
  // The transform stays on the face, so it is cleared before the error check; a failed load must
  // not leave it for the next caller.
  if (transformed) FT_Set_Transform(face, nullptr, nullptr);
  if (error == 0) {
    if (font.bold) FT_GlyphSlot_Embolden(face->glyph);
    if (font.italic) FT_GlyphSlot_Oblique(face->glyph);
    error = FT_Render_Glyph(face->glyph, kind == GGO_BITMAP ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
  }
  if (error != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }

  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // A glyph without pixels, such as a space, reports a 1x1 box at the origin but keeps its
  // advance.
  const bool blank = bitmap.width == 0 || bitmap.rows == 0;
  GLYPHMETRICS result{};
  result.gmBlackBoxX = blank ? 1 : bitmap.width;
  result.gmBlackBoxY = blank ? 1 : bitmap.rows;
  result.gmptGlyphOrigin.x = blank ? 0 : slot->bitmap_left;
  result.gmptGlyphOrigin.y = blank ? 0 : slot->bitmap_top;
  result.gmCellIncX = RoundedPixels(slot->advance.x);
  result.gmCellIncY = RoundedPixels(slot->advance.y);
  *metrics = result;
  // The metrics are already stored here, so size queries and calls with too small a buffer fill
  // them too.
  if (kind == GGO_METRICS) return 1;
  if (blank) return 0;

  const DWORD width = bitmap.width, rows = bitmap.rows;
  // Rows are padded to four bytes: a one-bit row 33 pixels wide takes 8 bytes, and so does a grey
  // row of 5.
  const DWORD pitch = kind == GGO_BITMAP ? (width + 31) / 32 * 4 : (width + 3) & ~3u;
  const DWORD size = pitch * rows;
  if (!buffer || bufferSize == 0) return size;
  if (bufferSize < size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return GDI_ERROR;
  }
  auto* out = static_cast<unsigned char*>(buffer);
  std::memset(out, 0, size);
  const int sourcePitch = bitmap.pitch;
  for (DWORD row = 0; row < rows; ++row) {
    // Output runs from the top row down. With a negative pitch the source is stored bottom row
    // first, so row 0 of 3 is read from stored row 2.
    const unsigned char* source =
        bitmap.buffer + (sourcePitch >= 0 ? row * sourcePitch : (rows - 1 - row) * static_cast<DWORD>(-sourcePitch));
    unsigned char* target = out + row * pitch;
    if (kind == GGO_BITMAP) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        std::memcpy(target, source, (width + 7) / 8);
      } else {
        // Grey pixels are cut at half coverage and packed with the leftmost pixel in the high bit:
        // x = 10 sets 0x20 in byte 1.
        for (DWORD x = 0; x < width; ++x)
          if (source[x] >= 128) target[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
      }
    } else {
      // Scales with rounding: at 64 levels, 255 gives 64 and 128 gives (8192 + 127) / 255 = 32.
      const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
      for (DWORD x = 0; x < width; ++x)
        target[x] = static_cast<unsigned char>((source[x] * levels + grays / 2) / grays);
    }
  }
  return size;
}
