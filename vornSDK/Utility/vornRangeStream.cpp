/*
 * Presents part of another stream as a stream of its own, with positions counted from the start of
 * the part. It keeps no position: reads, Seek and Tell all work on the inner stream's, so moving
 * the inner stream elsewhere moves this one too. Attach has to succeed before anything else works.
 */
#include "Utility/vornRangeStream.h"

#include <windows.h>

namespace vornSDK::Utility {

CRangeStream::CRangeStream(const VTL::smart_ptr<Common::IByteStream>& inner, uint32_t start, uint32_t length)
    : inner(inner) {
  // The result is dropped; callers learn of a bad range through IsInvalid.
  Attach(start, length);
}

bool CRangeStream::Attach(uint32_t newStart, uint32_t newLength) {
  // Cleared first and stored only after the seek, so every early return leaves the range invalid.
  start = Invalid;
  length = Invalid;
  if (!inner || inner->IsInvalid()) return false;
  const uint32_t size = inner->GetSize();
  if (size == Invalid || newStart > size) return false;
  // Start 40 in a stream of 100 bytes gives length 60. The explicit case adds in 64 bits, as 0x10
  // + 0xFFFFFFF8 would wrap to 8.
  if (newLength == Invalid) {
    newLength = size - newStart;
  } else if (static_cast<uint64_t>(newStart) + newLength > size) {
    return false;
  }
  if (newStart > 0x7FFFFFFFu || !inner->Seek(static_cast<int32_t>(newStart), FILE_BEGIN)) return false;
  start = newStart;
  length = newLength;
  return true;
}

bool CRangeStream::IsInvalid() {
  return (start == Invalid && length == Invalid) || !inner || inner->IsInvalid();
}

uint32_t CRangeStream::Left() {
  const uint32_t t = inner->Tell();
  const uint64_t end = static_cast<uint64_t>(start) + length;
  // An inner position outside the range counts as nothing left.
  if (t == Invalid || t < start || t >= end) return 0;
  return static_cast<uint32_t>(end - t);
}

uint32_t CRangeStream::ReadSome(void* buffer, uint32_t n) {
  if (IsInvalid()) return 0;
  const uint32_t left = Left();
  return inner->ReadSome(buffer, n < left ? n : left);
}

bool CRangeStream::Read(void* buffer, uint32_t n) {
  if (IsInvalid()) return false;
  // All or nothing: a request crossing the end fails before the inner position moves, where
  // ReadSome would shorten it.
  if (Left() < n) return false;
  return inner->Read(buffer, n);
}

bool CRangeStream::Seek(int32_t offset, uint32_t origin) {
  if (IsInvalid()) return false;
  int64_t target;
  switch (origin) {
    case FILE_BEGIN:
      if (offset < 0) return false;
      target = static_cast<int64_t>(start) + offset;
      break;
    case FILE_CURRENT: {
      const uint32_t t = inner->Tell();
      if (t == Invalid) return false;
      target = static_cast<int64_t>(t) + offset;
      break;
    }
    case FILE_END:
      if (offset > 0) return false;
      target = static_cast<int64_t>(start) + length + offset;
      break;
    default:
      return false;
  }
  // The end itself is a valid target. For start 40 and length 60, FILE_END with -10 seeks the
  // inner stream to 90.
  if (target < static_cast<int64_t>(start) || target > static_cast<int64_t>(start) + length) return false;
  if (target > 0x7FFFFFFF) return false;
  return inner->Seek(static_cast<int32_t>(target), FILE_BEGIN);
}

uint32_t CRangeStream::Tell() {
  if (IsInvalid()) return Invalid;
  const uint32_t t = inner->Tell();
  if (t == Invalid || t < start || static_cast<uint64_t>(t) > static_cast<uint64_t>(start) + length) return Invalid;
  return t - start;
}

}  // namespace vornSDK::Utility
