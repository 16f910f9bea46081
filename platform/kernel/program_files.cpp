// Program files written through the layer. Windows runs a file by its name's
// extension; here a file runs by its mode bits, so a file created, replaced,
// copied or moved under a program's name is given the run bits wherever it
// has read bits (the umask or the source's mode the read bits came from thus
// holds for the run bits too).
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

namespace {

mode_t RunnableMode(mode_t mode) { return mode | ((mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2); }

// The file is in place, so the call stands; the program may still not run.
void SayNotRunnable(const char* function, const std::string& nativePath) {
  LogNotSupported(function, "run bits for " + nativePath + " (" + std::strerror(errno) + ")");
}

}  // namespace

void MakeProgramRunnable(int fd, const char* function, const std::string& nativePath) {
  struct stat info;
  if (fstat(fd, &info) != 0) return;
  const mode_t mode = info.st_mode & 07777;
  if (RunnableMode(mode) == mode || fchmod(fd, RunnableMode(mode)) == 0) return;
  SayNotRunnable(function, nativePath);
}

void MakeProgramFileRunnable(const char* function, const std::string& nativePath) {
  struct stat info;
  // A link keeps its target's mode: only a file of its own is given run bits.
  if (lstat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const mode_t mode = info.st_mode & 07777;
  if (RunnableMode(mode) == mode || chmod(nativePath.c_str(), RunnableMode(mode)) == 0) return;
  SayNotRunnable(function, nativePath);
}

}  // namespace platform
