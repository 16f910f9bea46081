// Internal to the kernel layer: open files behind HANDLE values, the sharing
// rules between them, and the errno-to-Win32 mapping of path calls.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include <platform/handles.h>

namespace platform {

class FileObject : public KernelObject {
 public:
  // Takes ownership of fd. The share entry must have been taken with
  // ClaimShare (it is released when the object ends).
  FileObject(int fd, std::string nativePath, DWORD access, DWORD share, dev_t device, ino_t inode,
             bool deleteOnClose);
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  const char* TypeName() const override { return "file"; }
  int Fd() const { return fd_; }
  DWORD Access() const { return access_; }
  bool CanRead() const { return (access_ & (GENERIC_READ | GENERIC_ALL)) != 0; }
  bool CanWrite() const { return (access_ & (GENERIC_WRITE | GENERIC_ALL)) != 0; }
  const std::string& NativePath() const { return path_; }

 private:
  int fd_;
  std::string path_;
  DWORD access_;
  DWORD share_;
  dev_t device_;
  ino_t inode_;
  bool deleteOnClose_;
};

// Sharing between the open handles of this process. ClaimShare answers false
// (ERROR_SHARING_VIOLATION set) when an open handle of the file denies the
// access asked for, or the share mode asked for denies an open handle's
// access; otherwise it records the new handle's access and share.
bool ClaimShare(dev_t device, ino_t inode, DWORD access, DWORD share);
void ReleaseShare(dev_t device, ino_t inode, DWORD access, DWORD share);
// True when every open handle of the file allows deleting or renaming it.
bool AllowsDelete(dev_t device, ino_t inode);

// The Win32 error for a failed call on a native path: a missing entry is
// ERROR_FILE_NOT_FOUND when its folder exists, ERROR_PATH_NOT_FOUND when not.
DWORD ErrorForPath(int err, const std::string& nativePath);

// The read-only attribute lives in the owner write bit.
inline bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }
DWORD AttributesOf(const struct stat& info);

// True when a Windows file name is a program's: it ends in ".exe" or ".com",
// in any letter case.
bool IsProgramName(std::string_view windowsName);
// Gives the open file the run bits wherever it has read bits; a mode that
// cannot be changed is said in the log under the function's name.
void MakeProgramRunnable(int fd, const char* function, const std::string& nativePath);
// The same for a file by its native path (a copy or a move put it there).
void MakeProgramFileRunnable(const char* function, const std::string& nativePath);
FILETIME FileTimeOf(const struct timespec& time);

}  // namespace platform
