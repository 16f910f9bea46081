// Program files written through the layer. Windows runs a file by its name's
// extension; here a file runs by its mode bits, so a file created or replaced
// under a program's name is given the run bits wherever it has read bits (the
// umask the read bits went through thus holds for the run bits too).
#include <cerrno>
#include <cstring>
#include <string>

#include <platform/not_supported.h>
#include <platform/paths.h>

#include "file_object.h"

namespace platform {
bool IsProgramName(std::string_view windowsName) {
  const size_t cut = windowsName.find_last_of("\\/:");
  const std::string_view name = cut == std::string_view::npos ? windowsName : windowsName.substr(cut + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  return SameNameIgnoringCase(extension, ".exe") || SameNameIgnoringCase(extension, ".com");
}

void MakeProgramRunnable(int fd, const char* function, const std::string& nativePath) {
  struct stat info;
  if (fstat(fd, &info) != 0) return;
  const mode_t mode = info.st_mode & 07777;
  const mode_t runnable = mode | ((mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2);
  if (runnable == mode || fchmod(fd, runnable) == 0) return;
  // The file was opened, so the call stands; the program may still not run.
  LogNotSupported(function, "run bits for " + nativePath + " (" + std::strerror(errno) + ")");
}

}  // namespace platform
