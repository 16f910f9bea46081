// Files behind handles: CreateFileA and the calls on the handle it answers.
#include <windows.h>

#include <fcntl.h>
#include <unistd.h>

#include <platform/fault_injection.h>
#include <platform/paths.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "file_object.h"

namespace platform {
namespace {

// Implements the Win32 file calls on POSIX descriptors. CreateFileA checks the request against the
// file's present state, opens it, claims its sharing, truncates if asked, and registers a
// FileObject that owns both descriptor and claim. The later calls look that object up from the
// handle, check its access where they need it, and work on its descriptor, whose position they
// share. The share table is common to the whole process and guarded by its own mutex. A claim must
// be released with the same four values it was made with, which the FileObject destructor does.
struct ShareEntry {
  DWORD access;
  DWORD share;
};

struct ShareTable {
  std::mutex lock;
  // Keyed by device and inode, so two paths that lead to the same file meet in one list.
  std::map<std::pair<dev_t, ino_t>, std::vector<ShareEntry>> files;
};

ShareTable& Shares() {
  static ShareTable* table = new ShareTable;  // file objects may end during exit
  return *table;
}

bool Reads(DWORD access) { return (access & (GENERIC_READ | GENERIC_ALL)) != 0; }
bool Writes(DWORD access) { return (access & (GENERIC_WRITE | GENERIC_ALL)) != 0; }

}  // namespace

// The test runs in both directions against the handles already open. If one reads with
// FILE_SHARE_READ only, a new GENERIC_WRITE request fails, since the open handle does not share
// writing. A new reader that shares nothing fails too, since it would deny the open handle's
// reading.
bool ClaimShare(dev_t device, ino_t inode, DWORD access, DWORD share) {
  auto& table = Shares();
  std::lock_guard guard(table.lock);
  // This creates an empty list for a file not seen before. A refusal needs an existing entry, so
  // the early return cannot leave an empty list behind.
  auto& entries = table.files[{device, inode}];
  for (const ShareEntry& open : entries) {
    const bool deniedByOpen = (Reads(access) && !(open.share & FILE_SHARE_READ)) ||
                              (Writes(access) && !(open.share & FILE_SHARE_WRITE));
    const bool denyingOpen = (Reads(open.access) && !(share & FILE_SHARE_READ)) ||
                             (Writes(open.access) && !(share & FILE_SHARE_WRITE));
    if (deniedByOpen || denyingOpen) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
  }
  entries.push_back({access, share});
  return true;
}

void ReleaseShare(dev_t device, ino_t inode, DWORD access, DWORD share) {
  auto& table = Shares();
  std::lock_guard guard(table.lock);
  const auto it = table.files.find({device, inode});
  if (it == table.files.end()) return;
  auto& entries = it->second;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    // Entries carry no handle identity: two with equal access and share are interchangeable, so
    // exactly one is removed and the other keeps counting.
    if (entry->access == access && entry->share == share) {
      entries.erase(entry);
      break;
    }
  }
  if (entries.empty()) table.files.erase(it);
}

bool AllowsDelete(dev_t device, ino_t inode) {
  auto& table = Shares();
  std::lock_guard guard(table.lock);
  const auto it = table.files.find({device, inode});
  // A file without claims has nobody in this process to object.
  if (it == table.files.end()) return true;
  for (const ShareEntry& open : it->second) {
    if (!(open.share & FILE_SHARE_DELETE)) return false;
  }
  return true;
}

FileObject::FileObject(int fd, std::string nativePath, DWORD access, DWORD share, dev_t device,
                       ino_t inode, bool deleteOnClose)
    : fd_(fd), path_(std::move(nativePath)), access_(access), share_(share), device_(device),
      inode_(inode), deleteOnClose_(deleteOnClose) {}

FileObject::~FileObject() {
  // The name goes while the descriptor is still open; POSIX keeps the contents until the last
  // descriptor on them is closed.
  if (deleteOnClose_) unlink(path_.c_str());
  close(fd_);
  ReleaseShare(device_, inode_, access_, share_);
}

DWORD ErrorForPath(int err, const std::string& nativePath) {
  if (err == ENOENT) {
    std::string folder = nativePath;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    // Finds the parent folder: "/data/a" gives "/data", "/a" gives "/", and a bare "a" gives the
    // current folder. Trailing slashes were cut first, or "/data/a/" would give the entry itself.
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
    struct stat info;
    return (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) ? ERROR_FILE_NOT_FOUND
                                                                        : ERROR_PATH_NOT_FOUND;
  }
  // Some part of the path before its last name is a file, not a folder.
  if (err == ENOTDIR) return ERROR_PATH_NOT_FOUND;
  return Win32ErrorFromErrno(err);
}

DWORD AttributesOf(const struct stat& info) {
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnly(info)) attributes |= FILE_ATTRIBUTE_READONLY;
  // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it stands in when no other attribute is
  // set.
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

FILETIME FileTimeOf(const struct timespec& time) {
  // 100-nanosecond steps since 1601-01-01.
  const uint64_t ticks = (static_cast<uint64_t>(time.tv_sec) + 11644473600ull) * 10000000ull +
                         static_cast<uint64_t>(time.tv_nsec) / 100;
  // The count is split into two 32-bit halves. The Unix epoch itself is 116444736000000000 ticks,
  // giving a high part of 0x019DB1DE and a low part of 0xD53E8000.
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace platform

using platform::FileObject;

namespace {

// The shared pointer keeps the object, and so its descriptor, alive until the calling function
// returns, even if another thread closes the handle meanwhile.
std::shared_ptr<FileObject> LookupFile(HANDLE file) { return platform::LookupHandleAs<FileObject>(file); }

}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                          DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  if (platform::ConsumeFault(platform::Fault::FileOpen)) return INVALID_HANDLE_VALUE;
  const auto native = platform::NativePath(fileName);
  if (!native) return INVALID_HANDLE_VALUE;
  // The range test relies on the five dispositions being consecutive values, from CREATE_NEW as 1
  // to TRUNCATE_EXISTING as 5. Truncation also needs write access.
  if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
      (creationDisposition == TRUNCATE_EXISTING && !(desiredAccess & (GENERIC_WRITE | GENERIC_ALL)))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const bool reads = (desiredAccess & (GENERIC_READ | GENERIC_ALL)) != 0;
  const bool writes = (desiredAccess & (GENERIC_WRITE | GENERIC_ALL)) != 0;

  struct stat info;
  // The answer is kept because the steps after the open still need it: whether to truncate,
  // whether to set run bits, and which last error to report.
  const bool exists = stat(native->c_str(), &info) == 0;
  if (exists) {
    if (S_ISDIR(info.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    if (creationDisposition == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    // Enforced here because root would pass the kernel's own check.
    if (platform::IsReadOnly(info) &&
        (writes || creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
  } else if (creationDisposition == OPEN_EXISTING || creationDisposition == TRUNCATE_EXISTING) {
    // errno is still the one from stat, as no call has come between.
    SetLastError(platform::ErrorForPath(errno, *native));
    return INVALID_HANDLE_VALUE;
  }

  // A request for neither reading nor writing, such as one that only wants the size, opens
  // read-only, since POSIX has no mode without access.
  int flags = O_CLOEXEC | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
  // O_TRUNC is left out, since it would empty the file before the sharing check. O_EXCL makes the
  // kernel refuse a file that appeared after the stat above.
  switch (creationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    default: break;
  }
  // 0444 lacks the owner write bit, which is what IsReadOnly looks at. The mode binds later opens
  // only, so this descriptor can still write to the file it creates.
  const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  const int fd = open(native->c_str(), flags, mode);
  if (fd < 0) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : platform::ErrorForPath(errno, *native));
    return INVALID_HANDLE_VALUE;
  }
  // The identity comes from the descriptor, not the path, so the claim belongs to the file really
  // opened even if the name now points elsewhere.
  struct stat opened;
  fstat(fd, &opened);
  // ClaimShare has set the last error by the time it refuses, so this branch only undoes the open.
  if (!platform::ClaimShare(opened.st_dev, opened.st_ino, desiredAccess, shareMode)) {
    if (!exists) unlink(native->c_str());
    close(fd);
    return INVALID_HANDLE_VALUE;
  }
  // Truncate only once the sharing rules allowed the open.
  if ((creationDisposition == CREATE_ALWAYS && exists) || creationDisposition == TRUNCATE_EXISTING) {
    if (ftruncate(fd, 0) != 0) {
      // Saved first, because the cleanup calls may change errno. No FileObject exists yet, so
      // claim and descriptor must be given back by hand.
      const int err = errno;
      platform::ReleaseShare(opened.st_dev, opened.st_ino, desiredAccess, shareMode);
      close(fd);
      SetLastError(platform::Win32ErrorFromErrno(err));
      return INVALID_HANDLE_VALUE;
    }
  }
  // A program written here must be able to run, as it would on Windows.
  const bool writesContents = !exists || creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;
  // Opening an existing program with OPEN_EXISTING or OPEN_ALWAYS leaves its mode alone.
  if (writesContents && platform::IsProgramName(fileName)) platform::MakeProgramRunnable(fd, "CreateFileA", *native);
  // From here the object owns the descriptor and the claim; both end when its last reference goes.
  HANDLE handle = platform::RegisterHandle(std::make_shared<FileObject>(
      fd, *native, desiredAccess, shareMode, opened.st_dev, opened.st_ino,
      (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0));
  const bool reportsExisting = exists && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
  // The last error is set on success too: CREATE_ALWAYS over an old file returns a good handle
  // with ERROR_ALREADY_EXISTS, while OPEN_EXISTING leaves ERROR_SUCCESS.
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  // Zeroed before the checks, so that an early failure reports no bytes.
  if (bytesRead) *bytesRead = 0;
  if (overlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto object = LookupFile(file);
  if (!object) return FALSE;
  if (!object->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (platform::ConsumeFault(platform::Fault::FileRead)) return FALSE;
  DWORD done = 0;
  // Reads on until the request is filled or the file ends. With 30 bytes left and 100 asked for,
  // read gives 30, then 0, and the call succeeds with a count of 30; at the end of the file it
  // succeeds with 0.
  while (done < bytesToRead) {
    const ssize_t n = read(object->Fd(), static_cast<char*>(buffer) + done, bytesToRead - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes read before the error stay in the buffer and are counted, and the file position has
      // moved past them.
      if (bytesRead) *bytesRead = done;
      SetLastError(platform::Win32ErrorFromErrno(errno));
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                      LPOVERLAPPED overlapped) {
  if (bytesWritten) *bytesWritten = 0;
  if (overlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto object = LookupFile(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (platform::ConsumeFault(platform::Fault::FileWrite)) return FALSE;
  DWORD done = 0;
  // A short write is carried on from done, so success means that the whole request was written. A
  // request of zero bytes succeeds without calling write.
  while (done < bytesToWrite) {
    const ssize_t n = write(object->Fd(), static_cast<const char*>(buffer) + done, bytesToWrite - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (bytesWritten) *bytesWritten = done;
      SetLastError(platform::Win32ErrorFromErrno(errno));
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (bytesWritten) *bytesWritten = done;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  const auto object = LookupFile(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  // With a high part, the low 32 bits are taken as unsigned and the sign comes from the high part:
  // high -1 with low -16 gives -16, and high 1 with low 0 gives 4 GiB. Without one, the low part
  // is itself signed.
  const int64_t distance = distanceToMoveHigh
                               ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32) |
                                                      static_cast<uint32_t>(distanceToMove))
                               : static_cast<int64_t>(distanceToMove);
  int64_t base;
  switch (moveMethod) {
    case FILE_BEGIN: base = 0; break;
    case FILE_CURRENT: base = lseek(object->Fd(), 0, SEEK_CUR); break;
    case FILE_END: {
      struct stat info;
      base = fstat(object->Fd(), &info) == 0 ? info.st_size : -1;
      break;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
  }
  if (base < 0) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  // The target is worked out as an absolute position first, so a refused move leaves the file
  // position as it was.
  const int64_t target = base + distance;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high part the caller sees 32 bits only, and 0xFFFFFFFF would look like
  // INVALID_SET_FILE_POINTER, so 0xFFFFFFFE is the last position allowed.
  if (!distanceToMoveHigh && target > 0xFFFFFFFELL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (lseek(object->Fd(), target, SEEK_SET) < 0) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceToMoveHigh) *distanceToMoveHigh = static_cast<LONG>(target >> 32);
  // A position whose low part is 0xFFFFFFFF is told apart from a failure by
  // the last error.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target);
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  const auto object = LookupFile(file);
  if (!object) return INVALID_FILE_SIZE;
  struct stat info;
  if (fstat(object->Fd(), &info) != 0) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  // A low part of 0xFFFFFFFF equals the failure value; the cleared last error tells the caller it
  // is a real size. For comparison, 5 GiB gives high 1 and low 0x40000000.
  if (static_cast<DWORD>(size) == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
  const auto object = LookupFile(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (platform::ConsumeFault(platform::Fault::FileWrite)) return FALSE;
  // fsync answers EINVAL for descriptors that do not support syncing, such as pipes; that counts
  // as success here.
  if (fsync(object->Fd()) != 0 && errno != EINVAL) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
  const auto object = LookupFile(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (platform::ConsumeFault(platform::Fault::FileWrite)) return FALSE;
  // The new end is wherever the last read, write or SetFilePointer left the position. A position
  // past the old end makes the file longer, and the added part reads as zeros.
  const off_t position = lseek(object->Fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(object->Fd(), position) != 0) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
