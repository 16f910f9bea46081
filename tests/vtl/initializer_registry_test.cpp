// The initializer's start and exit callback lists.
#include <gtest/gtest.h>

#include <string>

#include "Thread/vornInitializerRegistry.h"

using namespace vornSDK::Thread;
using namespace vornSDK::VTL;

namespace {

// Checks that start and exit callbacks are kept in separate lists and run in the order of adding,
// each call appending a letter to the shared trace.
std::string trace;
void Mark(char c) { trace += c; }

struct Marker {
  char c;
  void Run() { Mark(c); }
};

TEST(InitializerRegistry, CallbacksRunInTheOrderOfAdding) {
  InitializerRegistry& registry = GetInitializerRegistry();
  EXPECT_EQ(&registry, &GetInitializerRegistry());
  const std::size_t startBefore = registry.startCallbacks.size();

  Marker a{'a'}, b{'b'}, x{'x'};
  AddInitializerStartCallback(make_member_callback(&a, &Marker::Run));
  AddInitializerStartCallback(make_member_callback(&b, &Marker::Run));
  AddInitializerStartCallback(InitializerCallback());  // ignored
  AddInitializerExitCallback(make_member_callback(&x, &Marker::Run));
  EXPECT_EQ(registry.startCallbacks.size(), startBefore + 2);

  trace.clear();
  RunInitializerStartCallbacks();
  EXPECT_EQ(trace, "ab");
  trace.clear();
  RunInitializerExitCallbacks();
  EXPECT_EQ(trace, "x");

  // The lists outlive this test while the callbacks point at its local markers, so both lists are
  // emptied before those markers go.
  registry.startCallbacks.clear();
  registry.exitCallbacks.clear();
}

}  // namespace
