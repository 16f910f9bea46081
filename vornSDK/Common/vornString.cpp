/*
 * Formats, replaces, splits and parses byte strings, and answers a few system questions: error
 * texts, the date and whether the processor has MMX. FormatString and MakeString pass their
 * arguments to FormatStringV, which retries with a larger buffer until the text fits. Tokenize
 * steps by whole characters through CharacterLength, so the second byte of a two-byte character is
 * not mistaken for a delimiter or quote.
 */
#include "Common/vornString.h"

#include <cstdio>
#include <memory>

#include <platform/cpu.h>

namespace vornSDK::Common {

std::size_t FormatStringV(std::string& out, const char* format, va_list args) {
  char stackBuffer[256];
  std::unique_ptr<char[]> heapBuffer;
  char* buffer = stackBuffer;
  std::size_t size = sizeof(stackBuffer);
  for (;;) {
    // Each attempt consumes its own copy of the arguments.
    va_list attempt;
    va_copy(attempt, args);
    const int written = std::vsnprintf(buffer, size, format, attempt);
    va_end(attempt);
    if (written < 0) {
      // Not a size problem: growing would never help.
      out.clear();
      return 0;
    }
    // The count leaves out the terminator, so it must be strictly below the size: 255 characters
    // fit the first buffer, 256 need the next one of 512 bytes.
    if (static_cast<std::size_t>(written) < size) {
      // The output is written only after formatting is done, so arguments may point into its old
      // contents.
      out.assign(buffer, static_cast<std::size_t>(written));
      return size;
    }
    size *= 2;
    heapBuffer.reset(new char[size]);
    buffer = heapBuffer.get();
  }
}

void FormatString(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatStringV(out, format, args);
  va_end(args);
}

std::string MakeString(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  FormatStringV(out, format, args);
  va_end(args);
  return out;
}

std::string ReplaceString(const std::string& source, const std::string& search,
                          const std::string& replacement) {
  // An empty search text would be found at the same position forever and the loop would not end.
  if (search.empty()) return source;
  std::string result;
  std::size_t position = 0;
  for (;;) {
    const std::size_t found = source.find(search, position);
    if (found == std::string::npos) break;
    result.append(source, position, found - position);
    result += replacement;
    // Searching resumes after the match: replacing "aa" by "b" in "aaa" gives "ba".
    position = found + search.size();
  }
  result.append(source, position, std::string::npos);
  return result;
}

std::string GetErrorText(DWORD errorCode) {
  LPSTR message = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, so it must be released with LocalFree once copied. IGNORE_INSERTS is needed because
  // no arguments are supplied for placeholders in the message.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, errorCode, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&message),
      0, nullptr);
  if (length == 0 || message == nullptr) {
    if (message != nullptr) LocalFree(message);
    return "Unknown Error";
  }
  std::string text(message, length);
  LocalFree(message);
  return text;
}

std::string FormatDateString(const std::tm* localTime, bool withTime) {
  long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (localTime != nullptr) {
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 become 2000 and 1.
    year = localTime->tm_year + 1900L;
    month = localTime->tm_mon + 1L;
    day = localTime->tm_mday;
    hour = localTime->tm_hour;
    minute = localTime->tm_min;
    second = localTime->tm_sec;
  }
  if (withTime) {
    return MakeString("%04ld/%02ld/%02ld %02ld:%02ld:%02ld", year, month, day, hour, minute, second);
  }
  return MakeString("%04ld/%02ld/%02ld", year, month, day);
}

std::string GetDateString(bool withTime) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed clock reading or conversion passes null on, which prints as zeros.
  const bool converted = now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr;
  return FormatDateString(converted ? &local : nullptr, withTime);
}

void SplitCharacters(const std::string& text, std::vector<std::string>& out) {
  for (std::size_t position = 0; position < text.size();) {
    // The length is at least 1, so the loop always advances, even on a lone lead byte at the end.
    const std::size_t length = CharacterLength(text, position);
    out.emplace_back(text, position, length);
    position += length;
  }
}

void Tokenize(const std::string& text, std::vector<std::string>& out, const std::string& delimiters,
              const std::string& quotes, bool keepEmpty) {
  std::vector<std::string> delimiterList;
  std::vector<std::string> quoteList;
  SplitCharacters(delimiters, delimiterList);
  SplitCharacters(quotes, quoteList);
  // Compares whole characters: the two bytes 0x83 0x5C do not equal a single 0x5C.
  const auto contains = [](const std::vector<std::string>& list, const std::string& character) {
    for (const auto& entry : list) {
      if (entry == character) return true;
    }
    return false;
  };

  std::string token;
  bool insideQuotes = false;
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t length = CharacterLength(text, position);
    const std::string character(text, position, length);
    position += length;
    // Quotes are tested first, so a character in both lists acts as a quote. Any quote character
    // ends what another began, and an unclosed one keeps the rest of the text in one token.
    if (contains(quoteList, character)) {
      insideQuotes = !insideQuotes;
    } else if (contains(delimiterList, character)) {
      if (insideQuotes) {
        token += character;
      } else {
        // With a comma as delimiter, "a,,b" gives "a" and "b", and an empty token between them
        // when keepEmpty is set.
        if (!token.empty() || keepEmpty) out.push_back(token);
        token.clear();
      }
    } else {
      token += character;
    }
  }
  // The last token has no delimiter after it. With keepEmpty, an empty text therefore still yields
  // one empty token.
  if (!token.empty() || keepEmpty) out.push_back(token);
}

bool GetPackName(const std::string& name, std::string& out) {
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) {
    out.clear();
    return false;
  }
  out.assign(name, 0, slash);
  return !out.empty();
}

// Splits at the same first '/' as GetPackName: for "a/b/c" that one gives "a" and this one "b/c".
bool GetPackEntryName(const std::string& name, std::string& out) {
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) {
    out.clear();
    return false;
  }
  out.assign(name, slash + 1, std::string::npos);
  return !out.empty();
}

namespace {
// An empty text fails the first test at its terminator, so text[1] is not read.
bool IsHexText(const char* text) { return text[0] == '0' && text[1] == 'x'; }
}  // namespace

bool ParseSigned(const char* text, int32_t& value) {
  if (text == nullptr) return false;
  if (IsHexText(text)) {
    unsigned int hex = 0;
    if (std::sscanf(text, "%x", &hex) != 1) return false;
    // Read as unsigned first so that all 32 bits can be given: "0xFFFFFFFF" becomes -1.
    value = static_cast<int32_t>(hex);
    return true;
  }
  int decimal = 0;
  // Leading blanks are skipped and reading stops at the first character that does not fit, so
  // "12abc" gives 12.
  if (std::sscanf(text, "%d", &decimal) != 1) return false;
  value = decimal;
  return true;
}

bool ParseUnsigned(const char* text, uint32_t& value) {
  if (text == nullptr) return false;
  unsigned int parsed = 0;
  // "%u" accepts a minus sign and wraps the value, so "-1" reads as 4294967295.
  const int converted = IsHexText(text) ? std::sscanf(text, "%x", &parsed) : std::sscanf(text, "%u", &parsed);
  if (converted != 1) return false;
  value = parsed;
  return true;
}

bool ParseFloat(const char* text, float& value) {
  if (text == nullptr) return false;
  float parsed = 0.0f;
  if (std::sscanf(text, "%f", &parsed) != 1) return false;
  value = parsed;
  return true;
}

namespace {
bool DetectMMX() {
  if (!platform::CpuidAvailable()) return false;
  // Leaf 0 answers the highest basic leaf in eax; at 0, leaf 1 with the feature bits cannot be
  // asked for.
  if (platform::Cpuid(0).eax == 0) return false;
  return (platform::Cpuid(1).edx & (1u << 23)) != 0;
}
}  // namespace

bool HasMMX() {
  static const bool hasMMX = DetectMMX();
  return hasMMX;
}

}  // namespace vornSDK::Common
