/*
 * Builds a GDI font from a size, style and face name, and keeps its handle in a holder that
 * deletes it.
 */
#include "dx/dx8_3d/vornFont8.h"

#include <cstring>

#include "Common/vornString.h"

namespace vornSDK::DX8 {

CFont8::FontHolder::~FontHolder() {
  if (font != nullptr) DeleteObject(font);
}

CFont8::CFont8() : CFont8(16, 8, std::string()) {}

CFont8::CFont8(int32_t width, int32_t height, const std::string& face, int32_t weight, uint8_t pitchAndFamily,
               uint8_t italic, uint8_t underline, uint8_t strikeOut) {
  description.lfHeight = height;
  description.lfWidth = width;
  description.lfWeight = weight;
  description.lfItalic = italic;
  description.lfUnderline = underline;
  description.lfStrikeOut = strikeOut;
  description.lfCharSet = 1;  // DEFAULT_CHARSET
  description.lfPitchAndFamily = pitchAndFamily;
  // The field keeps its terminating zero, and a cut never splits a
  // double-byte character.
  size_t length = 0;
  // One byte is kept for the zero. With 30 bytes taken, a double-byte character would make 32,
  // over the room of 31, so the name ends at 30.
  const size_t room = sizeof(description.lfFaceName) - 1;
  while (length < face.size()) {
    const size_t step = Common::CharacterLength(face, length);
    if (length + step > room) break;
    length += step;
  }
  std::memcpy(description.lfFaceName, face.data(), length);
  description.lfFaceName[length] = '\0';
  // Must follow the assignments above, as the font is created from description.
  Recreate();
}

void CFont8::Recreate() { holder = VTL::smart_ptr<FontHolder>(new FontHolder(CreateFontIndirectA(&description))); }

// The holder owns the handle, so callers must not delete it. It is null when font creation failed.
HFONT CFont8::GetHandle() const { return holder ? holder->font : nullptr; }

}  // namespace vornSDK::DX8
