// Thread-local slots. Each slot carries a generation so that a freed and
// reallocated slot reads as null in every thread, as a new slot must.
#include <windows.h>

#include <array>
#include <mutex>

namespace {

// Hands out slot indexes from one process-wide table while each thread keeps its values in an
// array of its own. TlsAlloc raises the slot's generation, TlsSetValue stores it beside the value,
// and TlsGetValue returns the value only if the two still match. Freeing a slot therefore need not
// touch other threads' arrays. The mutex guards the table alone; the value arrays are per thread
// and need no lock.
constexpr DWORD kSlotCount = 1088;

struct SlotTable {
  std::mutex lock;
  std::array<bool, kSlotCount> used{};
  std::array<uint32_t, kSlotCount> generation{};
};

SlotTable& Slots() {
  static SlotTable* table = new SlotTable;  // outlives static destructors
  return *table;
}

// Generation 0 marks a value not yet set in this thread; live slots have a generation of at least
// 1, so it matches none of them.
struct SlotValue {
  uint32_t generation = 0;
  LPVOID value = nullptr;
};
thread_local std::array<SlotValue, kSlotCount> threadValues;

// The slot's generation when it is allocated, 0 otherwise.
uint32_t LiveGeneration(DWORD index) {
  if (index >= kSlotCount) return 0;
  auto& table = Slots();
  std::lock_guard guard(table.lock);
  return table.used[index] ? table.generation[index] : 0;
}

}  // namespace

DWORD WINAPI TlsAlloc() {
  auto& table = Slots();
  std::lock_guard guard(table.lock);
  for (DWORD i = 0; i < kSlotCount; ++i) {
    if (!table.used[i]) {
      table.used[i] = true;
      // Skips 0 when the counter wraps, because LiveGeneration returns 0 for a slot that is not
      // allocated.
      if (++table.generation[i] == 0) table.generation[i] = 1;
      return i;
    }
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD index) {
  auto& table = Slots();
  std::lock_guard guard(table.lock);
  if (index >= kSlotCount || !table.used[index]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  table.used[index] = false;
  return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index) {
  const uint32_t generation = LiveGeneration(index);
  if (generation == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Null can be a stored value, so the last error is cleared to tell it from a bad index.
  SetLastError(ERROR_SUCCESS);
  const SlotValue& slot = threadValues[index];
  // If slot 3 was set at generation 1, then freed and allocated again, its generation is 2 and the
  // old value reads as null.
  return slot.generation == generation ? slot.value : nullptr;
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  const uint32_t generation = LiveGeneration(index);
  if (generation == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  threadValues[index] = SlotValue{generation, value};
  return TRUE;
}
