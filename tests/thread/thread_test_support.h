// Helpers of the thread tests: callbacks over lambdas and a bounded wait for a
// condition (a bound that only a hung thread reaches).
#pragma once

#include <windows.h>

#include <utility>

#include "Thread/vornThread.h"
#include "VTL/function_callback.h"

namespace thread_test {

template <class F>
class LambdaCallback : public vornSDK::VTL::function_callback<void()> {
 public:
  explicit LambdaCallback(F f) : f_(std::move(f)) {}
  void invoke() override { f_(); }

 private:
  F f_;
};

template <class F>
vornSDK::Thread::Runnable MakeRunnable(F f) {
  return vornSDK::Thread::Runnable(new LambdaCallback<F>(std::move(f)));
}

template <class F>
class LambdaStep : public vornSDK::VTL::result_callback<bool> {
 public:
  explicit LambdaStep(F f) : f_(std::move(f)) {}
  void invoke() override { result = f_(); }

 private:
  F f_;
};

template <class F>
vornSDK::VTL::smart_ptr<vornSDK::VTL::result_callback<bool>> MakeStep(F f) {
  return vornSDK::VTL::smart_ptr<vornSDK::VTL::result_callback<bool>>(new LambdaStep<F>(std::move(f)));
}

// Long enough that only a hung thread runs into it.
constexpr DWORD kHang = 30000;

// Polls until the condition holds; false after kHang milliseconds.
template <class Condition>
bool Eventually(Condition condition) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > kHang) return false;
    ::Sleep(1);
  }
  return true;
}

// A manual-reset gate that bodies wait on.
class Gate {
 public:
  Gate() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~Gate() { CloseHandle(event_); }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  void Open() { SetEvent(event_); }
  bool WaitOpen(DWORD milliseconds = kHang) { return WaitForSingleObject(event_, milliseconds) == WAIT_OBJECT_0; }
  HANDLE Handle() const { return event_; }

 private:
  HANDLE event_;
};

}  // namespace thread_test
