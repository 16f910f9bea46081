/*
 * Waits on an owned kernel handle and closes it on destruction. Lock and Unlock throw when there
 * is no handle, while IsLocked and TryLock go straight to the zero-time wait.
 */
#include "Thread/vornSyncObject.h"

#include "Common/vornException.h"

namespace vornSDK::Thread {

using namespace vornSDK::Common;

namespace {
// The place these reports name.
const char* const SyncObjectSource = "Thread/vornSyncObject.cpp";
}  // namespace

CSyncObject::~CSyncObject() { Close(); }

DWORD CSyncObject::Lock(DWORD milliseconds) {
  if (handle == nullptr) throw CException(ErrorInquiryMessage, SyncObjectSource, 21);
  return WaitForSingleObject(handle, milliseconds);
}

bool CSyncObject::Unlock() {
  if (handle == nullptr) throw CException(ErrorInquiryMessage, SyncObjectSource, 31);
  if (!IsLocked()) return true;
  return Release() != FALSE;
}

bool CSyncObject::IsLocked() { return WaitForSingleObject(handle, 0) != WAIT_OBJECT_0; }

bool CSyncObject::TryLock() { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }

void CSyncObject::Close() {
  if (handle == nullptr) return;
  CloseHandle(handle);
  // Makes a repeated Close, such as the destructor's after an explicit one, do nothing.
  handle = nullptr;
}

}  // namespace vornSDK::Thread
