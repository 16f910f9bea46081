// Folders, and deleting, copying and moving whole files.
#include <windows.h>

#include <fcntl.h>
#include <unistd.h>

#include <platform/codepage.h>
#include <platform/fault_injection.h>
#include <platform/paths.h>

#include "file_object.h"

namespace {

// Returns false so that a caller can set the error and leave in one statement; in the BOOL
// functions the value converts to FALSE.
bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Reads errno, so it must be called before anything else can change it.
bool FailForPath(const std::string& native) { return Fail(platform::ErrorForPath(errno, native)); }

// Copies the bytes and the permission bits (so the read-only attribute) and
// the last write time, as Windows does; a copy under a program's name can run.
bool CopyContents(const std::string& from, const std::string& to, const char* newWindowsName, const char* function) {
  // ConsumeFault has already set the last error when it returns true, so this path and those like
  // it do not call Fail.
  if (platform::ConsumeFault(platform::Fault::FileOpen)) return false;
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailForPath(from);
  struct stat info;
  fstat(in, &info);
  // O_TRUNC empties an existing target at once, so callers must finish their checks on the target
  // before this. The copy stays owner-only until fchmod below applies the source's bits.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    // close may overwrite errno, and FailForPath needs the value left by open.
    const int err = errno;
    close(in);
    errno = err;
    return FailForPath(to);
  }
  bool ok = true;
  char buffer[65536];
  while (ok) {
    if (platform::ConsumeFault(platform::Fault::FileRead)) {
      ok = false;
      break;
    }
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = Fail(platform::Win32ErrorFromErrno(errno));
      break;
    }
    if (n == 0) break;
    if (platform::ConsumeFault(platform::Fault::FileWrite)) {
      ok = false;
      break;
    }
    // write may take fewer bytes than asked, so it is repeated from `done` until all `n` are out;
    // an interrupted call is simply tried again.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        ok = Fail(platform::Win32ErrorFromErrno(errno));
        break;
      }
      done += w;
    }
  }
  if (ok) {
    // The times are set after the last write, since a later write would move the modification time
    // to now.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    futimens(out, times);
    // The mask removes the file type and keeps the permission bits. Even when they make the copy
    // read-only, `out` stays usable because access was checked at open.
    if (fchmod(out, info.st_mode & 07777) != 0) ok = Fail(platform::Win32ErrorFromErrno(errno));
    else if (platform::IsProgramName(newWindowsName)) platform::MakeProgramRunnable(out, function, to);
  }
  const DWORD error = GetLastError();
  close(in);
  if (close(out) != 0 && ok) ok = Fail(platform::Win32ErrorFromErrno(errno));
  if (!ok) {
    // A half-written copy is worth nothing.
    unlink(to.c_str());
    SetLastError(error);
  }
  return ok;
}

}  // namespace

BOOL WINAPI CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (platform::ConsumeFault(platform::Fault::CreateDirectory)) return FALSE;
  const auto native = platform::NativePath(pathName);
  if (!native) return FALSE;
  if (mkdir(native->c_str(), 0777) != 0) {
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    // A missing parent must read as a missing path; the general table would turn ENOENT into
    // ERROR_FILE_NOT_FOUND.
    if (errno == ENOENT || errno == ENOTDIR) return Fail(ERROR_PATH_NOT_FOUND);
    return Fail(platform::Win32ErrorFromErrno(errno));
  }
  return TRUE;
}

BOOL WINAPI RemoveDirectoryA(LPCSTR pathName) {
  const auto native = platform::NativePath(pathName);
  if (!native) return FALSE;
  struct stat info;
  // lstat looks at the entry itself, so a symbolic link to a folder is answered with
  // ERROR_DIRECTORY and is not followed.
  if (lstat(native->c_str(), &info) != 0) return FailForPath(*native);
  if (!S_ISDIR(info.st_mode)) return Fail(ERROR_DIRECTORY);
  // POSIX decides removal by the parent folder's permissions, so rmdir would not honour the
  // read-only attribute by itself.
  if (platform::IsReadOnly(info)) return Fail(ERROR_ACCESS_DENIED);
  if (rmdir(native->c_str()) != 0) {
    // POSIX lets rmdir report a folder with contents by either code.
    if (errno == ENOTEMPTY || errno == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
    return Fail(platform::Win32ErrorFromErrno(errno));
  }
  return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR fileName) {
  const auto native = platform::NativePath(fileName);
  if (!native) return FALSE;
  struct stat info;
  if (lstat(native->c_str(), &info) != 0) return FailForPath(*native);
  if (S_ISDIR(info.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // A link is exempt because its own mode bits do not express the attribute; unlink removes the
  // link and leaves its target alone.
  if (!S_ISLNK(info.st_mode) && platform::IsReadOnly(info)) return Fail(ERROR_ACCESS_DENIED);
  // unlink succeeds on a file that is still open, so the sharing rule has to be asked for
  // beforehand.
  if (!platform::AllowsDelete(info.st_dev, info.st_ino)) return Fail(ERROR_SHARING_VIOLATION);
  if (unlink(native->c_str()) != 0) return Fail(platform::Win32ErrorFromErrno(errno));
  return TRUE;
}

BOOL WINAPI CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  const auto from = platform::NativePath(existingFileName);
  if (!from) return FALSE;
  const auto to = platform::NativePath(newFileName);
  if (!to) return FALSE;
  struct stat source;
  if (stat(from->c_str(), &source) != 0) return FailForPath(*from);
  if (S_ISDIR(source.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  struct stat target;
  const bool exists = stat(to->c_str(), &target) == 0;
  if (exists) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (S_ISDIR(target.st_mode) || platform::IsReadOnly(target)) return Fail(ERROR_ACCESS_DENIED);
    // Device and inode together identify a file, so two names for one file are caught here.
    // Without this, O_TRUNC in CopyContents would empty the source before it was read.
    if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) return Fail(ERROR_SHARING_VIOLATION);
  }
  return CopyContents(*from, *to, newFileName, "CopyFileA") ? TRUE : FALSE;
}

// Never replaces a different existing entry. It tries rename first, which also moves folders, and
// falls back to copy and delete for a file when the target lies on another file system.
BOOL WINAPI MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
  const auto from = platform::NativePath(existingFileName);
  if (!from) return FALSE;
  auto to = platform::NativePath(newFileName);
  if (!to) return FALSE;
  struct stat source;
  if (lstat(from->c_str(), &source) != 0) return FailForPath(*from);
  if (!platform::AllowsDelete(source.st_dev, source.st_ino)) return Fail(ERROR_SHARING_VIOLATION);
  struct stat target;
  if (lstat(to->c_str(), &target) == 0) {
    // rename would silently replace the target, so any other entry under the new name has to be
    // refused first.
    if (target.st_dev != source.st_dev || target.st_ino != source.st_ino) return Fail(ERROR_ALREADY_EXISTS);
    // The same entry named in another letter case: a rename of the case only.
    std::string requested = platform::Utf8FromCp932(newFileName);
    // Takes the last component as the caller spelled it and puts it behind the folder already
    // resolved. With `to` as data/save.dat and a request for data\SAVE.DAT, both cuts are 4 and
    // the result is data/SAVE.DAT.
    const size_t cut = requested.find_last_of("\\/");
    const size_t slash = to->rfind('/');
    *to = (slash == std::string::npos ? std::string() : to->substr(0, slash + 1)) +
          (cut == std::string::npos ? requested : requested.substr(cut + 1));
  }
  if (rename(from->c_str(), to->c_str()) == 0) {
    if (platform::IsProgramName(newFileName)) platform::MakeProgramFileRunnable("MoveFileA", *to);
    return TRUE;
  }
  // The source was found just above, so ENOENT is put down to the target's folder; other errors
  // are reported against the source.
  if (errno != EXDEV) return FailForPath(errno == ENOENT ? *to : *from);
  // Across file systems only files move, by copy and delete.
  if (S_ISDIR(source.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
  // The source is unlinked only after a complete copy, so a failed copy leaves it in place.
  if (!CopyContents(*from, *to, newFileName, "MoveFileA")) return FALSE;
  if (unlink(from->c_str()) != 0) return Fail(platform::Win32ErrorFromErrno(errno));
  return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  // Other flags are refused outright, so a caller is not told that an unsupported request
  // succeeded.
  if (flags & ~static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Without the replace flag the rules of MoveFileA apply, including its copy across file systems.
  // The replacing path below refuses such a move with ERROR_NOT_SAME_DEVICE.
  if (!(flags & MOVEFILE_REPLACE_EXISTING)) return MoveFileA(existingFileName, newFileName);
  const auto from = platform::NativePath(existingFileName);
  if (!from) return FALSE;
  const auto to = platform::NativePath(newFileName);
  if (!to) return FALSE;
  struct stat source;
  if (lstat(from->c_str(), &source) != 0) return FailForPath(*from);
  if (S_ISDIR(source.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (!platform::AllowsDelete(source.st_dev, source.st_ino)) return Fail(ERROR_SHARING_VIOLATION);
  struct stat target;
  if (lstat(to->c_str(), &target) == 0) {
    if (S_ISDIR(target.st_mode) || platform::IsReadOnly(target)) return Fail(ERROR_ACCESS_DENIED);
    // The old target loses its name in the rename, so it needs the same permission as a delete.
    if (!platform::AllowsDelete(target.st_dev, target.st_ino)) return Fail(ERROR_SHARING_VIOLATION);
  }
  // rename() replaces the target in one step: a reader sees the old file or
  // the new one, never neither.
  if (rename(from->c_str(), to->c_str()) != 0) {
    if (errno == EXDEV) return Fail(ERROR_NOT_SAME_DEVICE);
    return FailForPath(errno == ENOENT ? *to : *from);
  }
  if (platform::IsProgramName(newFileName)) platform::MakeProgramFileRunnable("MoveFileExA", *to);
  if (flags & MOVEFILE_WRITE_THROUGH) {
    // Syncing the folder makes the new name itself durable. For saves/a.dat the last slash is at 5
    // and the folder is "saves/"; with no slash, npos + 1 wraps to 0 and the empty result stands
    // for ".". A folder that cannot be opened does not undo the move's success.
    const std::string folder = to->substr(0, to->find_last_of('/') + 1);
    const int directory = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
      fsync(directory);
      close(directory);
    }
  }
  return TRUE;
}
