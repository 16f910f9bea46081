// Every test of this executable runs on the headless backend, whatever the
// display: the layer is chosen before the first window.
#include <gtest/gtest.h>
#include <platform/user_testing.h>

namespace {
class HeadlessEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(platform::testing::SelectWindowBackend("headless")); }
};
const auto* const kHeadless = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);
}  // namespace
