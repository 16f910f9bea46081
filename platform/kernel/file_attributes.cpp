// File attributes. Only the read-only attribute can be stored (in the owner
// write bit); the layer enforces it itself so that it holds for root too.
#include <windows.h>

#include <atomic>
#include <cstdio>

#include <platform/fault_injection.h>
#include <platform/paths.h>

#include "file_object.h"

DWORD WINAPI GetFileAttributesA(LPCSTR fileName) {
  const auto native = platform::NativePath(fileName);
  if (!native) return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  if (stat(native->c_str(), &info) != 0) {
    SetLastError(platform::ErrorForPath(errno, *native));
    return INVALID_FILE_ATTRIBUTES;
  }
  return platform::AttributesOf(info);
}

BOOL WINAPI SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes) {
  if (platform::ConsumeFault(platform::Fault::SetAttributes)) return FALSE;
  const auto native = platform::NativePath(fileName);
  if (!native) return FALSE;
  struct stat info;
  if (stat(native->c_str(), &info) != 0) {
    SetLastError(platform::ErrorForPath(errno, *native));
    return FALSE;
  }
  constexpr DWORD kUnkept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
  static std::atomic<bool> told{false};
  if ((fileAttributes & kUnkept) && !told.exchange(true)) {
    std::fprintf(stderr, "platform: SetFileAttributesA: not supported: attributes 0x%x are not kept\n",
                 static_cast<unsigned>(fileAttributes & kUnkept));
  }
  mode_t mode = info.st_mode & 07777;
  // Read-only takes every write bit away; clearing it gives the owner's back.
  if (fileAttributes & FILE_ATTRIBUTE_READONLY) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  if (mode != (info.st_mode & 07777) && chmod(native->c_str(), mode) != 0) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
