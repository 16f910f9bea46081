// Little-endian values of the save files, written exactly: a failed write
// raises CException with the common failure text and the caller's source file
// and line. (Reads go through the game's checked reader, Common/TCheckedReader.h.)
#pragma once

#include <cstdint>
#include <type_traits>

#include "Common/vornByteStream.h"

void WriteSaveBytes(vornSDK::Common::IByteStream& stream, const void* buffer, uint32_t size, const char* file,
                    int line);

template <class T>
void WriteSaveValue(vornSDK::Common::IByteStream& stream, T value, const char* file, int line) {
  static_assert(std::is_arithmetic_v<T>);
  WriteSaveBytes(stream, &value, sizeof value, file, line);
}

// With the caller's file and line.
#define WRITE_SAVE_VALUE(T, stream, value) WriteSaveValue<T>((stream), static_cast<T>(value), __FILE__, __LINE__)
