/*
 * Maps HANDLE values to shared kernel objects for the whole process. Registering stores a
 * reference under a new number, lookup hands out a further reference, and unregistering removes
 * the stored one. One mutex guards both the map and the counter.
 */
#include <platform/handles.h>

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Handle values grow by 4 as on Windows and are not reused, so a stale handle
  // never names a newer object.
  uintptr_t next = 0x100;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // outlives static destructors
  return *table;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  const uintptr_t value = table.next;
  table.next += 4;
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  const auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The copy is made under the lock, so the object outlives a CloseHandle on another thread for as
  // long as the caller holds it.
  return it->second;
}

bool UnregisterHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> released;  // destroyed outside the table lock
  auto& table = Table();
  {
    std::lock_guard guard(table.lock);
    const auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    // Moved out before the erase, so a destructor that closes files runs after the lock is gone.
    released = std::move(it->second);
    table.objects.erase(it);
  }
  return true;
}

size_t OpenHandleCount() {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  return table.objects.size();
}

}  // namespace platform

BOOL WINAPI CloseHandle(HANDLE handle) { return platform::UnregisterHandle(handle) ? TRUE : FALSE; }
