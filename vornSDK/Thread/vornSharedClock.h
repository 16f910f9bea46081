// The process-wide millisecond clock under every tick timer and thread loop:
// the multimedia timer when its resolution can be raised below 10 ms, else the
// tick count. Each holder takes a reference for its lifetime; the first makes
// the clock object (raising the timer resolution), the last deletes it.
#pragma once

#include <windows.h>

namespace vornSDK::Thread {

class CSharedClock {
 public:
  // Takes a reference, making the clock object when this is the first.
  static void AddReference();
  // Gives a reference back, deleting the clock object with the last.
  static void ReleaseReference();
  // Milliseconds of the clock (wrapping 32-bit). Valid while a reference is
  // held; without one it reads the tick count.
  static DWORD Now();
  static bool UsesMultimediaTimer();
  static long GetReferenceCount();
};

// A reference held for a scope or an object's lifetime.
class CSharedClockReference {
 public:
  CSharedClockReference() { CSharedClock::AddReference(); }
  ~CSharedClockReference() { CSharedClock::ReleaseReference(); }
  CSharedClockReference(const CSharedClockReference&) = delete;
  CSharedClockReference& operator=(const CSharedClockReference&) = delete;
};

}  // namespace vornSDK::Thread
