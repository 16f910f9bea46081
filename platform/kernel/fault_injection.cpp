/*
 * Lets chosen operations fail on request: FailNext arms a fault, and the operation asks
 * ConsumeFault whether to fail now. One mutex guards the whole table, so counts stay exact across
 * threads.
 */
#include <platform/fault_injection.h>

#include <array>
#include <mutex>

namespace platform {
namespace {

struct Pending {
  int count = 0;  // negative: every call
  DWORD error = ERROR_SUCCESS;
};

struct Faults {
  std::mutex lock;
  std::array<Pending, static_cast<size_t>(Fault::kCount)> pending;
};

Faults& State() {
  static Faults* faults = new Faults;  // usable during static destruction
  return *faults;
}

}  // namespace

void FailNext(Fault fault, int count, DWORD error) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  // Replaces what was armed before and does not add to it; a count of 0 disarms.
  state.pending[static_cast<size_t>(fault)] = Pending{count, error};
}

void ClearFault(Fault fault) { FailNext(fault, 0, ERROR_SUCCESS); }

void ClearAllFaults() {
  auto& state = State();
  std::lock_guard guard(state.lock);
  state.pending.fill(Pending{});
}

bool ConsumeFault(Fault fault) {
  auto& state = State();
  DWORD error;
  {
    std::lock_guard guard(state.lock);
    Pending& pending = state.pending[static_cast<size_t>(fault)];
    if (pending.count == 0) return false;
    // A count of 2 fails the next two calls and then stops at 0; a negative count is left alone
    // and keeps failing.
    if (pending.count > 0) --pending.count;
    error = pending.error;
  }
  SetLastError(error);
  return true;
}

}  // namespace platform
