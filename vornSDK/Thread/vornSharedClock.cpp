/*
 * Counts references to one clock object and reads the time through it. The first reference makes
 * the clock and the last deletes it, both under the holder's mutex. Now reads the pointer without
 * that mutex, so a caller's own reference is what keeps the clock alive during the call.
 */
#include "Thread/vornSharedClock.h"

#include <mmsystem.h>

#include <atomic>
#include <mutex>

namespace vornSDK::Thread {

namespace {

class ClockObject {
 public:
  ClockObject() {
    // A minimum period of 1 ms passes and is requested; one of 10 ms fails and leaves the clock on
    // GetTickCount.
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR && caps.wPeriodMin < 10 &&
        timeBeginPeriod(caps.wPeriodMin) == TIMERR_NOERROR) {
      useMultimediaTimer = true;
    } else {
      caps.wPeriodMin = 1;
    }
  }
  ~ClockObject() {
    // Windows expects a matching timeEndPeriod, with the same period, for each successful
    // timeBeginPeriod.
    if (useMultimediaTimer) timeEndPeriod(caps.wPeriodMin);
  }
  DWORD Now() const { return useMultimediaTimer ? timeGetTime() : GetTickCount(); }

  bool useMultimediaTimer = false;
  TIMECAPS caps{};
};

struct SharedClockHolder {
  std::mutex lock;
  std::atomic<ClockObject*> clock{nullptr};
  long count = 0;
  // A clock still there at exit is deleted.
  ~SharedClockHolder() { delete clock.exchange(nullptr); }
};

SharedClockHolder& Holder() {
  static SharedClockHolder holder;
  return holder;
}

// Built before the program entry.
struct HolderLifetime {
  HolderLifetime() { Holder(); }
} holderLifetime;

}  // namespace

void CSharedClock::AddReference() {
  auto& holder = Holder();
  std::lock_guard guard(holder.lock);
  if (holder.count++ == 0) holder.clock.store(new ClockObject);
}

void CSharedClock::ReleaseReference() {
  auto& holder = Holder();
  std::lock_guard guard(holder.lock);
  // A surplus release is ignored; a negative count would keep the next AddReference from making a
  // clock.
  if (holder.count == 0) return;
  if (--holder.count == 0) delete holder.clock.exchange(nullptr);
}

DWORD CSharedClock::Now() {
  const ClockObject* clock = Holder().clock.load();
  return clock != nullptr ? clock->Now() : GetTickCount();
}

bool CSharedClock::UsesMultimediaTimer() {
  const ClockObject* clock = Holder().clock.load();
  return clock != nullptr && clock->useMultimediaTimer;
}

long CSharedClock::GetReferenceCount() {
  auto& holder = Holder();
  std::lock_guard guard(holder.lock);
  return holder.count;
}

}  // namespace vornSDK::Thread
