// MultiByteToWideChar and WideCharToMultiByte for the system's code page
// (932) and UTF-8.
#include <platform/codepage.h>

#include <algorithm>
#include <cstring>

#include "shell_internal.h"

namespace {

// Converts text between UTF-16 and either UTF-8 or code page 932 behind two Win32 entry points.
// Each call maps its code page number to a Page, checks its arguments, converts the whole input
// into a temporary string and notes in a bad flag whether something had to be replaced. Deliver
// then hands out the result or just its size, so both directions share one rule for size queries
// and short buffers.
enum class Page { kCp932, kUtf8, kUnknown };

Page PageOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case 932: return Page::kCp932;
    case CP_UTF8: return Page::kUtf8;
    default: return Page::kUnknown;
  }
}

// UTF-8 to UTF-16; a bad sequence becomes U+FFFD and sets *bad.
std::u16string Utf16FromUtf8(std::string_view text, bool* bad) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    // The test of extra comes first, so -1 (a byte that cannot start a sequence) never reaches the
    // sum here or the table index below. A sequence cut off by the end of the input is bad too.
    bool ok = extra >= 0 && i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      else code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below the
    // 0x80 that two bytes must reach, so it is bad.
    if (ok && (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) ok = false;
    if (!ok) {
      *bad = true;
      out.push_back(u'\xFFFD');
      // Skips one byte only, so a valid character right after a broken lead byte is still read; C0
      // 80 therefore gives two U+FFFD.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
      // give DE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += extra + 1;
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text, bool* bad) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    // A high surrogate counts only with a low one right behind it, which ++i consumes; a lone half
    // of either kind becomes U+FFFD.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      *bad = true;
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      // U+3042 becomes E3 81 82: 3 from the top bits, then 01 and 02 in six-bit groups.
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

// A count of 0 asks for the needed size and writes nothing. A result that does not fit fails
// before the copy, so the buffer is never partly filled.
template <class Text, class Char>
int Deliver(const Text& converted, Char* out, int count) {
  if (count == 0) return static_cast<int>(converted.size());
  if (converted.size() > static_cast<size_t>(count)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(converted.begin(), converted.end(), out);
  return static_cast<int>(converted.size());
}

}  // namespace

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int wideCount) {
  const Page page = PageOf(codePage);
  if (!text || length == 0 || length < -1 || wideCount < 0 || (wideCount > 0 && !wide) || page == Page::kUnknown) {
    if (page == Page::kUnknown) platform::shell::LogNotSupported("MultiByteToWideChar", "code page " + std::to_string(codePage));
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With length -1 the terminator is part of the input and of the returned count: "ab" gives 3. An
  // explicit length adds no terminator.
  const std::string_view input(text, length < 0 ? std::strlen(text) + 1 : static_cast<size_t>(length));
  bool bad = false;
  std::u16string converted;
  if (page == Page::kUtf8) {
    converted = Utf16FromUtf8(input, &bad);
  } else {
    converted = platform::Utf16FromCp932(input);
    // Replacements are recognised by question marks the input did not have, so a genuine '?' does
    // not count as an error.
    bad = std::count(converted.begin(), converted.end(), u'?') > std::count(input.begin(), input.end(), '?');
  }
  if (bad && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(converted, wide, wideCount);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int length, LPSTR text, int count,
                               LPCSTR defaultChar, LPBOOL usedDefault) {
  const Page page = PageOf(codePage);
  if (!wide || length == 0 || length < -1 || count < 0 || (count > 0 && !text) || page == Page::kUnknown ||
      (page == Page::kUtf8 && (defaultChar || usedDefault))) {
    if (page == Page::kUnknown) platform::shell::LogNotSupported("WideCharToMultiByte", "code page " + std::to_string(codePage));
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t size = 0;
  if (length < 0) {
    while (wide[size]) ++size;
    ++size;
  } else {
    size = static_cast<size_t>(length);
  }
  const std::u16string_view input(wide, size);
  bool bad = false;
  std::string converted;
  if (page == Page::kUtf8) {
    converted = Utf8FromUtf16(input, &bad);
  } else {
    converted = platform::Cp932FromUtf16(input);
    bad = std::count(converted.begin(), converted.end(), '?') > std::count(input.begin(), input.end(), u'?');
    if (defaultChar && defaultChar[0] && defaultChar[0] != '?')
      platform::shell::LogNotSupported("WideCharToMultiByte", "default characters other than '?'");
  }
  // Set during a size query as well, since the conversion has already run by then. UTF-8 calls
  // with this pointer were refused above.
  if (usedDefault) *usedDefault = bad ? TRUE : FALSE;
  return Deliver(converted, text, count);
}
