/*
 * Wraps a Windows critical section with an owner id and an entry count. Enter takes the platform
 * lock before it updates both, and Leave updates both before it gives the lock back, so a correct
 * caller changes them only while holding it. The scoped lock pairs the two calls.
 */
#include "Thread/vornCriticalSection.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornPath.h"
#include "Common/vornString.h"

namespace vornSDK::Thread {

using namespace vornSDK::Common;

namespace {
// The place these reports name.
const char* const LockHeader = "VTL/../Thread/vornCriticalSection.h";
const char* const LockSource = "Thread/vornCriticalSection.h";
}  // namespace

CCriticalSection::CCriticalSection() : ownerThreadId(NoOwner), enterCount(0) {
  InitializeCriticalSection(&section);
}

CCriticalSection::~CCriticalSection() {
  const int32_t heldLevels = enterCount.load(std::memory_order_relaxed);
  // Destroying a held platform lock is undefined: the owner gives its levels
  // back first. (A section held by another thread is a misuse nothing can mend.)
  if (heldLevels > 0 && IsLocked()) {
    for (int32_t i = 0; i < heldLevels; ++i) LeaveCriticalSection(&section);
  }
  DeleteCriticalSection(&section);
  if (heldLevels != 0) {
    // An exception leaving a destructor would end the program, so a failed log entry is dropped.
    try {
      WriteLogLine("CCriticalSectionをEnterした回数だけLeaveしないまま終了している",
                   MakeString("%s(%lu)", GetFileName(LockSource).c_str(), 48ul));
    } catch (...) {
    }
  }
}

int32_t CCriticalSection::Enter() {
  EnterCriticalSection(&section);
  ownerThreadId.store(GetCurrentThreadId(), std::memory_order_relaxed);
  // fetch_add answers the old count, so the first Enter answers 1 and a nested one 2.
  return enterCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CCriticalSection::Leave() {
  if (enterCount.load(std::memory_order_relaxed) == 0) {
    throw CRuntimeException("CCriticalSectionをEnterしていないのにLeaveしている", LockHeader, 49);
  }
  // An old count of 1 means the outermost level ends. The owner is cleared while the lock is still
  // held; done after the release, it could wipe the id of the next owner.
  if (enterCount.fetch_sub(1, std::memory_order_relaxed) == 1) {
    ownerThreadId.store(NoOwner, std::memory_order_relaxed);
  }
  LeaveCriticalSection(&section);
}

DWORD CCriticalSection::Lock(DWORD) {
  Enter();
  return 0;
}

bool CCriticalSection::Unlock() {
  Leave();
  return true;
}

bool CCriticalSection::IsLocked() {
  // Relaxed order is enough: a thread looks only for its own id, which it alone stores.
  return GetCurrentThreadId() == ownerThreadId.load(std::memory_order_relaxed);
}

CCriticalSectionLock::CCriticalSectionLock(CCriticalSection* section) : section(section) {
  if (section != nullptr) section->Enter();
}

CCriticalSectionLock::CCriticalSectionLock(CCriticalSection& section) : section(&section) {
  section.Enter();
}

CCriticalSectionLock::~CCriticalSectionLock() {
  if (section == nullptr) return;
  try {
    section->Leave();
  } VORN_CATCH_REPORT(WriteLogLine)
}

void CCriticalSectionReleaser::LeaveAll() {
  if (section == nullptr) return;
  for (int32_t i = 0; i < count; ++i) section->Leave();
}

}  // namespace vornSDK::Thread
