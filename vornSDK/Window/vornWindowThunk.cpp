// The procedures come from a fixed pool of functions made by the compiler, each
// reading its own slot; a slot is given to a pair once and never reused, which
// keeps every procedure handed out valid for the life of the process.
#include "Window/vornWindowThunk.h"

#include <array>
#include <atomic>
#include <map>
#include <utility>

#include "Common/vornException.h"
#include "Thread/vornCriticalSection.h"

namespace vornSDK::Window {
namespace {

struct Slot {
  std::atomic<SubClassProcedure> target{nullptr};
  std::atomic<int32_t> id{-1};
};

Slot slots[WindowThunkCapacity];

template <int N>
LRESULT CALLBACK PooledProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Slot& slot = slots[N];
  return slot.target.load(std::memory_order_acquire)(slot.id.load(std::memory_order_relaxed), window, message,
                                                     wParam, lParam);
}

template <int... N>
constexpr auto MakePool(std::integer_sequence<int, N...>) {
  return std::array<WNDPROC, sizeof...(N)>{&PooledProcedure<N>...};
}

const auto pool = MakePool(std::make_integer_sequence<int, WindowThunkCapacity>{});

struct Registry {
  std::map<SubClassProcedure, std::map<int32_t, CWindowThunk>> thunks;
  int used = 0;
};

Thread::CCriticalSection& RegistryLock() {
  static Thread::CCriticalSection lock;
  return lock;
}

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

// Built before the program entry, so that the first request from any thread
// finds both.
[[maybe_unused]] const bool kMadeEarly = (RegistryLock(), GetRegistry(), true);

int TakeSlot(int32_t id, SubClassProcedure target) {
  Registry& registry = GetRegistry();
  if (registry.used >= WindowThunkCapacity) {
    VORN_THROW(Common::CRuntimeException, "GetWindowProcedureThunk: no window procedure left");
  }
  const int index = registry.used++;
  slots[index].id.store(id, std::memory_order_relaxed);
  slots[index].target.store(target, std::memory_order_release);
  return index;
}

}  // namespace

WNDPROC GetWindowProcedureThunk(int32_t id, SubClassProcedure target) {
  Thread::CCriticalSectionLock guard(RegistryLock());
  auto& byId = GetRegistry().thunks[target];
  auto found = byId.find(id);
  if (found == byId.end()) {
    const int index = TakeSlot(id, target);
    found = byId.emplace(id, CWindowThunk(id, target, pool[static_cast<size_t>(index)])).first;
  }
  return found->second.GetProcedure();
}

}  // namespace vornSDK::Window
