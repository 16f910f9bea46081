// Kernel objects behind HANDLE values. A handle names a shared object; closing
// the handle drops the table's reference, so a thread that is still using the
// object (a wait in progress, say) keeps it alive until it lets go.
#pragma once

#include <windows.h>

#include <memory>

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // A short name for logs ("file", "event", "thread", ...).
  virtual const char* TypeName() const = 0;
};

// Enters an object into the process's handle table and answers its new handle.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null (with ERROR_INVALID_HANDLE set) when the
// handle is unknown or closed.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(LookupHandle(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// Removes a handle from the table; false (ERROR_INVALID_HANDLE) when unknown.
bool UnregisterHandle(HANDLE handle);

// Number of open handles (for leak checks in tests).
size_t OpenHandleCount();

}  // namespace platform
