// The headless backend: windows exist only in the window table; their events
// come from the test API.
#include "user_internal.h"

namespace platform::user {
namespace {

class HeadlessBackend final : public Backend {
 public:
  const char* Name() const override { return "headless"; }
  bool CreateNativeWindow(Window&) override { return true; }
  void DestroyNativeWindow(Window&) override {}
  void SetVisible(Window&, bool) override {}
  void Minimize(Window&) override {}
  void Restore(Window&) override {}
  void Raise(Window&) override {}
  void SetTitle(Window&, const std::string&) override {}
  void SetBounds(Window&, int, int, int, int) override {}
  void Pump() override {}
  void WaitEvents(int) override {}
  void Wake() override {}
  bool IsEventThread() const override { return false; }
  SIZE ScreenSize() const override {
    State& state = GetState();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    return state.headlessScreen;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::user
