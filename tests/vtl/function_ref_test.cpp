#include "VTL/function_ref.h"

#include <gtest/gtest.h>

#include <string>

using vornSDK::VTL::function_ref;

namespace {

int Twice(int v) { return 2 * v; }

int Apply(function_ref<int(int)> f, int v) { return f(v); }

}  // namespace

// The reference calls the very object it was made from: state a lambda holds
// by reference or by value, and plain functions.
TEST(FunctionRef, CallsTheReferencedCallableWithItsState) {
  int calls = 0;
  const std::string suffix(64, 'x');  // a capture too large for any inline buffer
  auto counting = [&calls, suffix](int v) {
    ++calls;
    return v + static_cast<int>(suffix.size());
  };
  EXPECT_EQ(Apply(counting, 1), 65);
  EXPECT_EQ(Apply(counting, 2), 66);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Apply(Twice, 21), 42);
  EXPECT_EQ(Apply([](int v) { return -v; }, 3), -3);
}
