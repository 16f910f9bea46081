// A GDI font description with a shared font handle: copies share one handle,
// and the last of them deletes it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

class CFont8 {
 public:
  // Height 8, width 16, weight 400, pitch and family 1, empty face.
  CFont8();
  // Width first, height second; the face is cut to fit the face field.
  CFont8(int32_t width, int32_t height, const std::string& face, int32_t weight = FW_NORMAL,
         uint8_t pitchAndFamily = 1, uint8_t italic = 0, uint8_t underline = 0, uint8_t strikeOut = 0);
  CFont8(const CFont8& other) = default;
  CFont8& operator=(const CFont8& other) = default;
  ~CFont8() = default;

  // Makes a new font from the description; only this object takes it.
  void Recreate();
  HFONT GetHandle() const;

  const LOGFONTA& GetDescription() const { return description; }
  LOGFONTA& GetDescription() { return description; }

 private:
  // Deletes the font with the last reference.
  struct FontHolder {
    explicit FontHolder(HFONT font) : font(font) {}
    ~FontHolder();
    FontHolder(const FontHolder&) = delete;
    FontHolder& operator=(const FontHolder&) = delete;
    HFONT font;
  };

  LOGFONTA description{};
  VTL::smart_ptr<FontHolder> holder;
};

}  // namespace vornSDK::DX8
