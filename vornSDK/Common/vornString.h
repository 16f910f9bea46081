// Text utilities of the SDK: printf-style formatting, replacement, system error
// texts, the date stamp, Shift_JIS-aware splitting, pack/entry names and number
// parsing. Texts are code page 932 byte strings.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vornSDK::Common {

// Formats into `out`, replacing its contents. The work buffer starts at 256
// bytes (on the stack) and doubles until the text and its terminator fit; the
// answer is the size of the buffer that finally held the text. A format the C
// library rejects leaves `out` empty and answers 0.
std::size_t FormatStringV(std::string& out, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
void FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string MakeString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every occurrence of `search` (not empty), left to right and never
// overlapping, replaced by `replacement`; replacements are not searched again.
std::string ReplaceString(const std::string& source, const std::string& search,
                          const std::string& replacement);

// The system's message text for a Win32 error code (with its own line end), or
// "Unknown Error".
std::string GetErrorText(DWORD errorCode);

// Local date "YYYY/MM/DD", or with time "YYYY/MM/DD hh:mm:ss".
std::string GetDateString(bool withTime);
// The same text for a given broken-down local time; null (a failed
// conversion) prints every field as zeros.
std::string FormatDateString(const std::tm* localTime, bool withTime);

// True for a Shift_JIS lead byte (0x81-0x9F, 0xE0-0xFC).
inline bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// Length in bytes of the character at `position` (1 or 2; a lead byte that is
// the text's last byte counts as one byte).
inline std::size_t CharacterLength(const std::string& text, std::size_t position) {
  return (IsLeadByte(static_cast<unsigned char>(text[position])) && position + 1 < text.size()) ? 2 : 1;
}

// Appends each character of `text` to `out` as a text of its own.
void SplitCharacters(const std::string& text, std::vector<std::string>& out);

// Splits `text` into tokens, appending them to `out`. Each character of
// `delimiters` and of `quotes` (Shift_JIS characters, so a two-byte character
// may be one) is compared whole with the text's characters. Quotes switch the
// inside-quotes state and are dropped; delimiters inside quotes are kept.
// Empty tokens are appended only when `keepEmpty` is true.
void Tokenize(const std::string& text, std::vector<std::string>& out, const std::string& delimiters,
              const std::string& quotes, bool keepEmpty);

// The parts of a resource name before and after its first '/'
// ("image00.ptx/bg02"); false with `out` emptied when there is no '/', false
// with the part when the part is empty.
bool GetPackName(const std::string& name, std::string& out);
bool GetPackEntryName(const std::string& name, std::string& out);

// Number parsing for configuration values. A leading "0x" (lower-case x)
// reads hexadecimal, anything else decimal; true when exactly one value was
// read. Null text answers false. `value` is written only on success.
bool ParseSigned(const char* text, int32_t& value);
bool ParseUnsigned(const char* text, uint32_t& value);
bool ParseFloat(const char* text, float& value);
inline bool ParseSigned(const std::string& text, int32_t& value) { return ParseSigned(text.c_str(), value); }
inline bool ParseUnsigned(const std::string& text, uint32_t& value) { return ParseUnsigned(text.c_str(), value); }
inline bool ParseFloat(const std::string& text, float& value) { return ParseFloat(text.c_str(), value); }

// True when the processor offers MMX (computed once).
bool HasMMX();

}  // namespace vornSDK::Common
