/*
 * Writes a text behind a length of one, two or four bytes. The three writers differ only in prefix
 * width and limit, and share one length check and one body writer.
 */
#include "formats/prefixed_string.h"

#include <stdexcept>
#include <string>

namespace vorn_tools {
namespace {

// Runs before anything is written, so a throw leaves the output untouched. With the NUL counted,
// PutString8 takes at most 254 bytes, as 254 + 1 = 255.
size_t StoredLength(std::string_view text, bool withNul, uint64_t limit, const char* form) {
  const uint64_t n = text.size() + (withNul ? 1 : 0);
  if (n > limit) {
    throw std::length_error(std::string(form) + ": a text of " + std::to_string(text.size()) +
                            " bytes does not fit its length prefix");
  }
  return static_cast<size_t>(n);
}

void PutStored(Bytes& out, std::string_view text, size_t n) {
  PutText(out, text);
  // A stored length above the text's own means the NUL was counted.
  if (n > text.size()) out.push_back(0);
}

}  // namespace

void PutString8(Bytes& out, std::string_view text, bool withNul) {
  const size_t n = StoredLength(text, withNul, 0xFF, "PutString8");
  PutU8(out, static_cast<uint8_t>(n));
  PutStored(out, text, n);
}

void PutString16(Bytes& out, std::string_view text, bool withNul) {
  const size_t n = StoredLength(text, withNul, 0xFFFF, "PutString16");
  PutU16(out, static_cast<uint16_t>(n));
  PutStored(out, text, n);
}

void PutString32(Bytes& out, std::string_view text, bool withNul) {
  const size_t n = StoredLength(text, withNul, 0xFFFFFFFFu, "PutString32");
  PutU32(out, static_cast<uint32_t>(n));
  PutStored(out, text, n);
}

}  // namespace vorn_tools
