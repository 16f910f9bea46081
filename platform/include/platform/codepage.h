// Text conversion at the boundary to Linux: the system's texts are code page
// 932 (Shift_JIS) bytes; Linux file names, SDL, fontconfig and GTK speak UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Invalid or unmappable sequences become '?', so a conversion never fails.
std::string Utf8FromCp932(std::string_view text);
std::string Cp932FromUtf8(std::string_view text);
std::u16string Utf16FromCp932(std::string_view text);
std::string Cp932FromUtf16(std::u16string_view text);

// True when the byte starts a two-byte Shift_JIS character.
inline bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace platform
