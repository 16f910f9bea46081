// Mutex objects. Ownership is per thread and recursive, within the process. A
// named mutex also holds a shared lock on a file named after it in the user's
// runtime folder for as long as the object lives, so that other processes see
// the name as taken (and a process that dies gives it up with its locks).
#include <platform/waitable.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "sync_names.h"

namespace platform {
namespace {

// ---- The name files ---------------------------------------------------------

// The private folder of the user's name files, created when missing. A folder
// that another user could have planted (in /tmp) is refused.
bool NameFolder(std::string& folder, std::string& problem) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (runtime != nullptr && *runtime == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
    folder = std::string(runtime) + "/vorn";
  } else {
    folder = "/tmp/vorn-" + std::to_string(::getuid());
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = folder + ": " + std::strerror(errno);
    return false;
  }
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0) {
    problem = folder + ": not a private folder of this user";
    return false;
  }
  return true;
}

// A file name for any mutex name: the harmless characters kept (for people
// looking at the folder), the rest escaped, and a hash of the whole name so that
// long names stay unique after shortening.
std::string NameFileOf(const std::string& name) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  std::string readable;
  for (unsigned char c : name) {
    if (readable.size() >= 120) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '-' || c == '_') {
      readable += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      readable += escaped;
    }
  }
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
  return "mutex-" + readable + suffix + ".lock";
}

int OpenLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int FlockRetrying(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// A shared lock on a name's file. Every process holding the name keeps one;
// whether anybody else holds it is tested with an exclusive try-lock. The
// tests and the change from exclusive to shared happen under an exclusive lock
// on a gate file, so no two processes can both find the name free.
class NameFileLock {
 public:
  enum class Mode { kCreate, kOpenExisting };

  // kCreate: always takes the name; existedElsewhere tells whether another
  // holder had it. kOpenExisting: takes it only when another holder has it.
  NameFileLock(const std::string& name, Mode mode) {
    std::string folder;
    if (!NameFolder(folder, problem_)) return;
    const int gate = OpenLockFile(folder + "/mutex.gate");
    if (gate < 0) {
      problem_ = folder + "/mutex.gate: " + std::strerror(errno);
      return;
    }
    if (FlockRetrying(gate, LOCK_EX) != 0) {
      problem_ = std::string("gate lock: ") + std::strerror(errno);
      ::close(gate);
      return;
    }
    const std::string path = folder + "/" + NameFileOf(name);
    fd_ = OpenLockFile(path);
    if (fd_ < 0) {
      problem_ = path + ": " + std::strerror(errno);
    } else {
      existedElsewhere_ = FlockRetrying(fd_, LOCK_EX | LOCK_NB) != 0;
      if (!existedElsewhere_ && mode == Mode::kOpenExisting) {
        ::close(fd_);
        fd_ = -1;
      } else if (FlockRetrying(fd_, LOCK_SH) != 0) {
        problem_ = path + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
      }
    }
    ::close(gate);
  }
  ~NameFileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  NameFileLock(const NameFileLock&) = delete;
  NameFileLock& operator=(const NameFileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  bool ExistedElsewhere() const { return existedElsewhere_; }
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool existedElsewhere_ = false;
  std::string problem_;
};

// ---- The mutex object -------------------------------------------------------

class Mutex;

// The mutexes the calling thread owns; a thread that ends owning one abandons
// it, and the next wait that takes it is told so.
struct OwnedMutexes {
  std::vector<std::weak_ptr<Mutex>> owned;
  ~OwnedMutexes();
};
thread_local OwnedMutexes ownedByThisThread;

class Mutex final : public Waitable, public std::enable_shared_from_this<Mutex> {
 public:
  Mutex(std::string name, std::unique_ptr<NameFileLock> nameLock)
      : name_(std::move(name)), nameLock_(std::move(nameLock)) {}
  const char* TypeName() const override { return "mutex"; }

  bool NameTakenElsewhere() const { return nameLock_ && nameLock_->ExistedElsewhere(); }

  bool IsSignaledLocked(DWORD threadId) const override { return owner_ == 0 || owner_ == threadId; }

  bool AcquireLocked(DWORD threadId) override {
    if (owner_ == threadId) {
      ++count_;
      return false;
    }
    owner_ = threadId;
    count_ = 1;
    ownedByThisThread.owned.push_back(weak_from_this());
    if (NameTakenElsewhere()) {
      static std::once_flag reported;
      std::call_once(reported, [this] {
        std::fprintf(stderr,
                     "platform: WaitForSingleObject: not supported: ownership of the named mutex "
                     "\"%s\" is not shared with other processes\n",
                     name_.c_str());
      });
    }
    const bool abandoned = abandoned_;
    abandoned_ = false;
    return abandoned;
  }

  bool Release() {
    std::lock_guard guard(WaitLock());
    if (owner_ != GetCurrentThreadId() || count_ == 0) {
      SetLastError(ERROR_NOT_OWNER);
      return false;
    }
    if (--count_ == 0) {
      owner_ = 0;
      ForgetOwnerLocked();
      WakeWaitersLocked();
    }
    return true;
  }

  // The owning thread ends. Wait lock held.
  void AbandonLocked(DWORD threadId) {
    if (owner_ != threadId) return;
    owner_ = 0;
    count_ = 0;
    abandoned_ = true;
    WakeWaitersLocked();
  }

 private:
  void ForgetOwnerLocked() {
    auto& list = ownedByThisThread.owned;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->lock().get() == this) {
        list.erase(it);
        return;
      }
    }
  }

  const std::string name_;
  const std::unique_ptr<NameFileLock> nameLock_;
  DWORD owner_ = 0;
  DWORD count_ = 0;
  bool abandoned_ = false;
};

OwnedMutexes::~OwnedMutexes() {
  if (owned.empty()) return;
  const DWORD self = GetCurrentThreadId();
  std::vector<std::shared_ptr<Mutex>> alive;
  for (auto& weak : owned) {
    if (auto mutex = weak.lock()) alive.push_back(std::move(mutex));
  }
  {
    std::lock_guard guard(WaitLock());
    for (auto& mutex : alive) mutex->AbandonLocked(self);
  }
  owned.clear();
}

std::shared_ptr<Mutex> MakeNamedMutex(const std::string& name, NameFileLock::Mode mode) {
  auto lock = std::make_unique<NameFileLock>(name, mode);
  if (!lock->Held()) {
    if (mode == NameFileLock::Mode::kOpenExisting && lock->Problem().empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    std::fprintf(stderr,
                 "platform: %s: not supported: the name \"%s\" cannot be shared with "
                 "other processes (%s)\n",
                 mode == NameFileLock::Mode::kCreate ? "CreateMutexA" : "OpenMutexA", name.c_str(),
                 lock->Problem().c_str());
    if (mode == NameFileLock::Mode::kOpenExisting) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    lock.reset();
  }
  return std::make_shared<Mutex>(name, std::move(lock));
}

}  // namespace
}  // namespace platform

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  using platform::Mutex;
  std::shared_ptr<Mutex> mutex;
  bool existed = false;
  if (name == nullptr || *name == '\0') {
    mutex = std::make_shared<Mutex>(std::string(), nullptr);
  } else {
    mutex = platform::FindOrCreateNamed<Mutex>(name, existed, [&] {
      return platform::MakeNamedMutex(name, platform::NameFileLock::Mode::kCreate);
    });
    if (!mutex) return nullptr;
    existed = existed || mutex->NameTakenElsewhere();
  }
  // The initial owner is ignored for a mutex that existed already.
  if (initialOwner && !existed) {
    std::lock_guard guard(platform::WaitLock());
    mutex->AcquireLocked(GetCurrentThreadId());
  }
  HANDLE handle = platform::RegisterHandle(mutex);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE WINAPI OpenMutexA(DWORD, BOOL, LPCSTR name) {
  using platform::Mutex;
  if (name == nullptr || *name == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool existed = false;
  auto mutex = platform::FindOrCreateNamed<Mutex>(name, existed, [&] {
    return platform::MakeNamedMutex(name, platform::NameFileLock::Mode::kOpenExisting);
  });
  if (!mutex) return nullptr;
  SetLastError(ERROR_SUCCESS);
  return platform::RegisterHandle(mutex);
}

BOOL WINAPI ReleaseMutex(HANDLE handle) {
  auto mutex = platform::LookupHandleAs<platform::Mutex>(handle);
  if (!mutex) return FALSE;
  return mutex->Release() ? TRUE : FALSE;
}
