// Little-endian values of the save files, moved exactly: a short read or a
// failed write raises CException with the common failure text and the caller's
// source file and line, so that a save cut short fails where it ends instead of
// reading on with garbage.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Common/vornByteStream.h"

void ReadSaveBytes(vornSDK::Common::IByteStream& stream, void* buffer, uint32_t size, const char* file, int line);
void WriteSaveBytes(vornSDK::Common::IByteStream& stream, const void* buffer, uint32_t size, const char* file,
                    int line);

// Raises the same way when fewer than `size` bytes are left: counts read from a
// save are checked against what the stream still holds before anything is
// reserved for them.
void RequireSaveBytes(vornSDK::Common::IByteStream& stream, uint64_t size, const char* file, int line);

template <class T>
T ReadSaveValue(vornSDK::Common::IByteStream& stream, const char* file, int line) {
  static_assert(std::is_arithmetic_v<T>);
  T value{};
  ReadSaveBytes(stream, &value, sizeof value, file, line);
  return value;
}

template <class T>
void WriteSaveValue(vornSDK::Common::IByteStream& stream, T value, const char* file, int line) {
  static_assert(std::is_arithmetic_v<T>);
  WriteSaveBytes(stream, &value, sizeof value, file, line);
}

// With the caller's file and line.
#define READ_SAVE_VALUE(T, stream) ReadSaveValue<T>((stream), __FILE__, __LINE__)
#define WRITE_SAVE_VALUE(T, stream, value) WriteSaveValue<T>((stream), static_cast<T>(value), __FILE__, __LINE__)
