// Callbacks over functions and members: bound arguments, kept results,
// forwarding, binding another object, and bind on kinds that cannot.
#include <gtest/gtest.h>

#include <string>

#include "VTL/function_callback.h"

using namespace vornSDK::Common;
using namespace vornSDK::VTL;

namespace {

// Checks callbacks that wrap a member or a free function behind one invoke(), using objects that
// count what reaches them. The maker functions either bind the arguments at creation or leave them
// to the call, and the result kinds keep the answer in a result field. Device counts its calls and
// feeds that count into Update and Add, so an expected number also shows which object was called
// and how often. The later tests swap the target object with bind, expect an exception from kinds
// without one, and delete through the base type.
struct Device {
  int calls = 0;
  uint32_t lastA = 0, lastB = 0;
  std::string name;

  bool Initialize(uint32_t a, uint32_t b) {
    ++calls;
    lastA = a;
    lastB = b;
    return a < b;
  }
  // The count is raised before it is used, so a call made after one earlier call gives 2 * 0x10 =
  // 0x20.
  uint32_t Update() { return static_cast<uint32_t>(++calls) * 0x10; }
  void Terminate() { ++calls; }
  void Set(uint32_t a, uint32_t b, uint8_t c, uint8_t d) {
    lastA = a + c;
    lastB = b + d;
  }
  int Add(int x, int y) { return x + y + calls; }
  bool IsInitialized() const { return calls > 0; }
};

int freeCalls = 0;
bool FreeCheck(uint32_t value) {
  ++freeCalls;
  return value == 3;
}
void FreeVisit(Device* device) { device->name = "visited"; }

TEST(FunctionCallback, MemberWithBoundArgumentsKeepsItsResult) {
  Device device;
  smart_ptr<result_callback<bool>> callback = make_member_result_callback(&device, &Device::Initialize, 1u, 2u);
  callback->invoke();
  EXPECT_TRUE(callback->result);
  EXPECT_EQ(device.lastA, 1u);
  EXPECT_EQ(device.lastB, 2u);

  smart_ptr<result_callback<uint32_t>> updater = make_member_result_callback(&device, &Device::Update);
  EXPECT_EQ(updater->result, 0u);
  updater->invoke();
  EXPECT_EQ(updater->result, 0x20u);
  (*updater)();
  EXPECT_EQ(updater->result, 0x30u);

  auto check = make_member_result_callback(static_cast<const Device*>(&device), &Device::IsInitialized);
  check->invoke();
  EXPECT_TRUE(check->result);
}

TEST(FunctionCallback, MemberWithoutResult) {
  Device device;
  smart_ptr<function_callback<void()>> terminate = make_member_callback(&device, &Device::Terminate);
  terminate->invoke();
  EXPECT_EQ(device.calls, 1);
  auto set = make_member_callback(&device, &Device::Set, 10u, 20u, uint8_t{1}, uint8_t{2});
  set->invoke();
  EXPECT_EQ(device.lastA, 11u);
  EXPECT_EQ(device.lastB, 22u);
  // A member with an answer may be used without keeping it.
  auto ignoring = make_member_callback(&device, &Device::Initialize, 5u, 1u);
  ignoring->invoke();
  EXPECT_EQ(device.lastA, 5u);
}

TEST(FunctionCallback, MemberForwarding) {
  Device device;
  smart_ptr<function_callback<int(int, int)>> add = make_member_forward_callback(&device, &Device::Add);
  EXPECT_EQ(add->invoke(2, 3), 5);
  EXPECT_EQ((*add)(4, 4), 8);
}

TEST(FunctionCallback, BindReplacesTheObjectOfMemberKinds) {
  Device first, second;
  auto update = make_member_result_callback(&first, &Device::Update);
  auto terminate = make_member_callback(&first, &Device::Terminate);
  auto add = make_member_forward_callback(&first, &Device::Add);
  update->bind(&second);
  terminate->bind(&second);
  add->bind(&second);
  update->invoke();
  terminate->invoke();
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 2);
  // Update and Terminate each raised second.calls, so Add gives 1 + 1 + 2 = 4; the first object,
  // still at 0, would give 2.
  EXPECT_EQ(add->invoke(1, 1), 4);
}

TEST(FunctionCallback, FreeFunctions) {
  freeCalls = 0;
  smart_ptr<result_callback<bool>> check = make_function_result_callback(&FreeCheck, 3u);
  check->invoke();
  EXPECT_TRUE(check->result);
  EXPECT_EQ(freeCalls, 1);

  Device device;
  smart_ptr<function_callback<void(Device*)>> visit = make_function_callback(&FreeVisit);
  visit->invoke(&device);
  EXPECT_EQ(device.name, "visited");
}

TEST(FunctionCallback, BindOnOtherKindsRaises) {
  Device device;
  null_callback<> nothing;
  nothing.invoke();
  EXPECT_EQ(nothing.result, 0u);
  auto keepFree = make_function_result_callback(&FreeCheck, 1u);
  auto keepVisit = make_function_callback(&FreeVisit);
  // Both kinds derive from the callback type without arguments, so one loop covers them. keepVisit
  // takes a Device pointer, which means another base type, and needs its own check below.
  function_callback<void()>* kinds[] = {keepFree.get(), &nothing};
  for (auto* kind : kinds) {
    try {
      kind->bind(&device);
      // FAIL leaves the test function at once, so it is reached only if bind returned without
      // raising.
      FAIL();
    } catch (const CRuntimeException& caught) {
      const std::string report = caught.what();
      EXPECT_NE(report.find("メンバ関数へのfunction_callbackに対してbindを行なった"), std::string::npos);
      EXPECT_NE(report.find("file : function_callback.h(101)"), std::string::npos);
    }
  }
  EXPECT_THROW(keepVisit->bind(&device), CRuntimeException);
}

TEST(FunctionCallback, HeldCallbacksAreDeletedThroughTheBase) {
  static int destroyed = 0;
  // The count rises only if deleting through the base pointer reaches this destructor. destroyed
  // has to be static, because a local class cannot use its function's automatic variables.
  struct Counting : function_callback<void()> {
    void invoke() override {}
    ~Counting() override { ++destroyed; }
  };
  { smart_ptr<function_callback<void()>> held(new Counting); }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
