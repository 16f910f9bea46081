// The user layer's own windows stay headless in these tests, whatever the
// display: dialogs are shown by the desktop under test.
#include <gtest/gtest.h>
#include <platform/user_testing.h>

namespace {
class HeadlessEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(platform::testing::SelectWindowBackend("headless")); }
};
const auto* const kHeadless = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);
}  // namespace
