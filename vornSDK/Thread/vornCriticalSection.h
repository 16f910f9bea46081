// The lock of the SDK and the game: a recursive critical section that knows its
// owner thread and entry count, so that a leave without an enter raises and a
// lock destroyed while held leaves a log entry. With the scoped lock and the
// releaser used before a thread waits.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "Thread/vornLockable.h"

namespace vornSDK::Thread {

class CCriticalSection : public CLockable {
 public:
  static constexpr DWORD NoOwner = 0xFFFFFFFFu;

  CCriticalSection();
  // Never raises; destroying a held section is logged.
  ~CCriticalSection() override;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  // Answers the new entry count.
  int32_t Enter();
  // Raises CRuntimeException when the section is not entered (and changes
  // nothing). Does not check that the caller is the owner.
  void Leave();

  // Ignores the time-out, enters, answers 0.
  DWORD Lock(DWORD timeout = INFINITE) override;
  // Leaves, answers true.
  bool Unlock() override;
  HANDLE GetHandle() override { return nullptr; }
  // True when the calling thread holds the section.
  bool IsLocked() override;

  DWORD GetOwnerThreadId() const { return ownerThreadId.load(std::memory_order_relaxed); }
  int32_t GetEnterCount() const { return enterCount.load(std::memory_order_relaxed); }

 private:
  CRITICAL_SECTION section;
  // Written only while the section is held; atomic so that other threads may
  // read them (IsLocked, a misplaced Leave) without a data race.
  std::atomic<DWORD> ownerThreadId;
  std::atomic<int32_t> enterCount;
};

// Holds a section for a scope. A null section is neither entered nor left.
// Never raises from its destructor: a failed leave is logged.
class CCriticalSectionLock {
 public:
  explicit CCriticalSectionLock(CCriticalSection* section);
  explicit CCriticalSectionLock(CCriticalSection& section);
  ~CCriticalSectionLock();
  CCriticalSectionLock(const CCriticalSectionLock&) = delete;
  CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

 private:
  CCriticalSection* section;
};

// Leaves a section as often as `count` says, for a thread that must give up
// the levels it entered before it waits.
class CCriticalSectionReleaser {
 public:
  CCriticalSectionReleaser(CCriticalSection* section, int32_t count) : section(section), count(count) {}
  void LeaveAll();

  CCriticalSection* GetSection() const { return section; }
  int32_t GetCount() const { return count; }

 private:
  CCriticalSection* section;
  int32_t count;
};

}  // namespace vornSDK::Thread
