/*
 * Keeps a flag beside a Win32 event and changes both under one lock, so that a manual-reset event
 * can be queried from the flag.
 */
#include "Thread/vornEvent.h"

namespace vornSDK::Thread {

CEvent::CEvent(BOOL manualReset, BOOL initialState, LPSECURITY_ATTRIBUTES attributes,
               const std::string& name)
    : signaled(manualReset != FALSE && initialState != FALSE), manualReset(manualReset != FALSE) {
  SetHandle(CreateEventA(attributes, manualReset, initialState, name.c_str()));
}

BOOL CEvent::Release() { return manualReset ? TRUE : Set(); }

bool CEvent::IsSignaled() {
  CCriticalSectionLock guard(lock);
  return manualReset ? signaled : TryLock();
}

BOOL CEvent::Set() {
  CCriticalSectionLock guard(lock);
  // An auto-reset event is not remembered: a wait on the handle consumes its signal without
  // clearing a flag here.
  if (manualReset) signaled = true;
  return SetEvent(GetHandle());
}

BOOL CEvent::Reset() {
  CCriticalSectionLock guard(lock);
  if (manualReset) signaled = false;
  return ResetEvent(GetHandle());
}

}  // namespace vornSDK::Thread
